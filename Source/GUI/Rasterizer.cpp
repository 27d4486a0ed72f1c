#include "GUI/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Each edge adds, to the cells it passes, the signed change of coverage that it
// causes from that cell on to the right; a running sum along the row then gives
// each pixel's covered area.
TCoverage::TCoverage(const TPath& Path, const TRect& Area) : FArea(Area), FStride(std::max(0, Area.Width) + 2) {
  if (Area.IsEmpty()) return;
  FCells.assign(static_cast<std::size_t>(FStride) * Area.Height, 0.0f);
  for (const auto& C : Path.Contours())
    for (std::size_t I = 0; I < C.size(); ++I) {
      const TPointF& A = C[I];
      const TPointF& B = C[(I + 1) % C.size()];
      AddClippedEdge({A.X - Area.Left, A.Y - Area.Top}, {B.X - Area.Left, B.Y - Area.Top});
    }
  Accumulate();
}

float TCoverage::At(int X, int Y) const {
  if (!FArea.Contains({X, Y})) return 0;
  return FCells[static_cast<std::size_t>(Y - FArea.Top) * FStride + (X - FArea.Left)];
}

// Parts of an edge left of the area act as a vertical edge at its left side;
// parts right of it are clamped to its right side, where they change nothing visible.
void TCoverage::AddClippedEdge(TPointF A, TPointF B) {
  double Bounds[2] = {0.0, double(FArea.Width)};
  std::vector<TPointF> Points{A};
  for (double X : Bounds)
    if ((A.X - X) * (B.X - X) < 0) Points.push_back({X, A.Y + (B.Y - A.Y) * (X - A.X) / (B.X - A.X)});
  std::sort(Points.begin() + 1, Points.end(),
            [&](TPointF P, TPointF Q) { return std::abs(P.X - A.X) < std::abs(Q.X - A.X); });
  Points.push_back(B);
  for (auto& P : Points) P.X = std::clamp(P.X, 0.0, Bounds[1]);
  for (std::size_t I = 0; I + 1 < Points.size(); ++I) AddEdge(Points[I], Points[I + 1]);
}

void TCoverage::AddEdge(TPointF A, TPointF B) {
  if (A.Y == B.Y) return;
  double Dir = 1;
  if (A.Y > B.Y) {
    std::swap(A, B);
    Dir = -1;
  }
  double DXDY = (B.X - A.X) / (B.Y - A.Y);
  double Y0 = std::max(A.Y, 0.0), Y1 = std::min(B.Y, double(FArea.Height));
  // The ends lie within 0..Width (AddClippedEdge); the walk is held there too,
  // so that a rounding error never reaches a cell left of the row.
  const double W = FArea.Width;
  double X = std::clamp(A.X + (Y0 - A.Y) * DXDY, 0.0, W);
  for (int Row = static_cast<int>(std::floor(Y0)); Row < Y1; ++Row) {
    float* Line = FCells.data() + static_cast<std::size_t>(Row) * FStride;
    double DY = std::min(Row + 1.0, Y1) - std::max(double(Row), Y0);
    double XNext = std::clamp(X + DXDY * DY, 0.0, W);
    double D = DY * Dir;
    double XL = std::min(X, XNext), XR = std::max(X, XNext);
    int L = static_cast<int>(std::floor(XL));
    int R = static_cast<int>(std::ceil(XR));
    if (R <= L + 1) {
      // The edge stays inside one column: split the change by its mean position.
      double Mid = 0.5 * (X + XNext) - L;
      Line[L] += static_cast<float>(D * (1 - Mid));
      Line[L + 1] += static_cast<float>(D * Mid);
    } else {
      // The edge crosses columns: the covered area grows linearly between its ends.
      double S = 1 / (XR - XL);
      double FL = XL - L;
      double AL = 0.5 * S * (1 - FL) * (1 - FL);
      double FR = XR - R + 1;
      double AR = 0.5 * S * FR * FR;
      Line[L] += static_cast<float>(D * AL);
      if (R == L + 2) {
        Line[L + 1] += static_cast<float>(D * (1 - AL - AR));
      } else {
        double A1 = S * (1.5 - FL);
        Line[L + 1] += static_cast<float>(D * (A1 - AL));
        for (int I = L + 2; I < R - 1; ++I) Line[I] += static_cast<float>(D * S);
        double A2 = A1 + (R - L - 3) * S;
        Line[R - 1] += static_cast<float>(D * (1 - A2 - AR));
      }
      Line[R] += static_cast<float>(D * AR);
    }
    X = XNext;
  }
}

void TCoverage::Accumulate() {
  for (int Row = 0; Row < FArea.Height; ++Row) {
    float* Line = FCells.data() + static_cast<std::size_t>(Row) * FStride;
    float Sum = 0;
    for (int I = 0; I < FStride; ++I) {
      Sum += Line[I];
      Line[I] = std::min(1.0f, std::abs(Sum));
    }
  }
}

TRect PathBounds(const TPath& Path) {
  double L = std::numeric_limits<double>::max(), T = L, R = -L, B = -L;
  for (const auto& C : Path.Contours())
    for (const auto& P : C) {
      L = std::min(L, P.X), T = std::min(T, P.Y), R = std::max(R, P.X), B = std::max(B, P.Y);
    }
  if (R < L) return {};
  int IL = static_cast<int>(std::floor(L)), IT = static_cast<int>(std::floor(T));
  return {IL, IT, static_cast<int>(std::ceil(R)) - IL, static_cast<int>(std::ceil(B)) - IT};
}

void FillPath(TPixelMap& Target, const TPath& Path, TColor C, const TRect& Clip) {
  TRect Area = Intersect(Intersect(PathBounds(Path), Clip), Target.Bounds());
  if (Area.IsEmpty()) return;
  TCoverage Coverage(Path, Area);
  for (int Y = Area.Top; Y < Area.Bottom(); ++Y)
    for (int X = Area.Left; X < Area.Right(); ++X) {
      float A = Coverage.At(X, Y);
      if (A > 0) Target.BlendPixel(X, Y, C, A);
    }
}
