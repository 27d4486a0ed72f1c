#include "GUI/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Tolerance = 0.01;

int ArcSegments(double Radius, double Sweep) {
  if (Radius <= Tolerance) return 1;
  double Step = 2 * std::acos(1 - Tolerance / Radius);
  return std::max(1, static_cast<int>(std::ceil(std::abs(Sweep) / Step)));
}
}  // namespace

void TPath::AppendArc(TContour& Contour, double CX, double CY, double RX, double RY, double A0, double A1) {
  int N = ArcSegments(std::max(RX, RY), A1 - A0);
  for (int I = 0; I <= N; ++I) {
    double A = A0 + (A1 - A0) * I / N;
    Contour.push_back({CX + RX * std::cos(A), CY + RY * std::sin(A)});
  }
}

TPath& TPath::AddPolygon(TContour Points) {
  if (Points.size() >= 3) FContours.push_back(std::move(Points));
  return *this;
}

TPath& TPath::AddReversed(TContour Points) {
  std::reverse(Points.begin(), Points.end());
  return AddPolygon(std::move(Points));
}

TPath& TPath::AddRect(const TRectF& R) {
  return AddPolygon(
      {{R.Left, R.Top}, {R.Left + R.Width, R.Top}, {R.Left + R.Width, R.Top + R.Height}, {R.Left, R.Top + R.Height}});
}

TPath& TPath::AddRoundRect(const TRectF& R, double Radius) {
  Radius = std::clamp(Radius, 0.0, std::min(R.Width, R.Height) / 2);
  if (Radius <= 0) return AddRect(R);
  constexpr double Pi = std::numbers::pi;
  double L = R.Left + Radius, T = R.Top + Radius;
  double Ri = R.Left + R.Width - Radius, B = R.Top + R.Height - Radius;
  TContour C;
  AppendArc(C, Ri, T, Radius, Radius, -Pi / 2, 0);
  AppendArc(C, Ri, B, Radius, Radius, 0, Pi / 2);
  AppendArc(C, L, B, Radius, Radius, Pi / 2, Pi);
  AppendArc(C, L, T, Radius, Radius, Pi, 3 * Pi / 2);
  return AddPolygon(std::move(C));
}

TPath& TPath::AddEllipse(double CX, double CY, double RX, double RY) {
  TContour C;
  AppendArc(C, CX, CY, RX, RY, 0, 2 * std::numbers::pi);
  C.pop_back();
  return AddPolygon(std::move(C));
}

TPath& TPath::AddLine(TPointF A, TPointF B, double Width, bool Round) {
  double DX = B.X - A.X, DY = B.Y - A.Y, Len = std::hypot(DX, DY);
  if (Len == 0) return Round ? AddEllipse(A.X, A.Y, Width / 2, Width / 2) : *this;
  double NX = -DY / Len * Width / 2, NY = DX / Len * Width / 2;
  if (!Round)
    return AddPolygon({{A.X + NX, A.Y + NY}, {B.X + NX, B.Y + NY}, {B.X - NX, B.Y - NY}, {A.X - NX, A.Y - NY}});
  double Angle = std::atan2(DY, DX), Pi = std::numbers::pi;
  TContour C;
  AppendArc(C, B.X, B.Y, Width / 2, Width / 2, Angle - Pi / 2, Angle + Pi / 2);
  AppendArc(C, A.X, A.Y, Width / 2, Width / 2, Angle + Pi / 2, Angle + 3 * Pi / 2);
  return AddPolygon(std::move(C));
}

TPath& TPath::AddArc(double CX, double CY, double Radius, double A0, double A1, double Width) {
  TContour C;
  AppendArc(C, CX, CY, Radius + Width / 2, Radius + Width / 2, A0, A1);
  TContour Inner;
  AppendArc(Inner, CX, CY, std::max(0.0, Radius - Width / 2), std::max(0.0, Radius - Width / 2), A0, A1);
  C.insert(C.end(), Inner.rbegin(), Inner.rend());
  return AddPolygon(std::move(C));
}

TPath& TPath::AddPie(double CX, double CY, double Radius, double A0, double A1) {
  TContour C{{CX, CY}};
  AppendArc(C, CX, CY, Radius, Radius, A0, A1);
  return AddPolygon(std::move(C));
}

TPath& TPath::AddRoundRectBorder(const TRectF& R, double Radius, double BorderWidth) {
  AddRoundRect(R, Radius);
  TPath Inner;
  Inner.AddRoundRect(R.Inset(BorderWidth), std::max(0.0, Radius - BorderWidth));
  for (auto& C : Inner.FContours) AddReversed(C);
  return *this;
}

TPath& TPath::AddEllipseBorder(double CX, double CY, double RX, double RY, double BorderWidth) {
  AddEllipse(CX, CY, RX, RY);
  TPath Inner;
  Inner.AddEllipse(CX, CY, RX - BorderWidth, RY - BorderWidth);
  for (auto& C : Inner.FContours) AddReversed(C);
  return *this;
}

TPath TPath::Offset(double DX, double DY) const {
  TPath Result = *this;
  for (auto& C : Result.FContours)
    for (auto& P : C) P = {P.X + DX, P.Y + DY};
  return Result;
}
