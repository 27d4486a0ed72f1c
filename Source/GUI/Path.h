// Closed outlines made of straight edges, with builders for the shapes the
// controls draw. Curves are flattened finely enough that no edge strays more
// than a hundredth of a pixel from the true curve. Angles are in radians, counted
// clockwise from the positive x axis on screen (y grows downwards).
#pragma once

#include <vector>

#include "GUI/Geometry.h"

struct TRectF {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  TRectF Inset(double D) const { return {Left + D, Top + D, Width - 2 * D, Height - 2 * D}; }
};

inline TRectF ToRectF(const TRect& R) { return {double(R.Left), double(R.Top), double(R.Width), double(R.Height)}; }

class TPath {
 public:
  using TContour = std::vector<TPointF>;

  const std::vector<TContour>& Contours() const { return FContours; }

  TPath& AddPolygon(TContour Points);
  TPath& AddRect(const TRectF& R);
  TPath& AddRoundRect(const TRectF& R, double Radius);
  TPath& AddEllipse(double CX, double CY, double RX, double RY);
  // A straight stroke of the given width; round caps when Round is true.
  TPath& AddLine(TPointF A, TPointF B, double Width, bool Round = false);
  // A stroke along the circle arc from angle A0 to A1, centred on the radius.
  TPath& AddArc(double CX, double CY, double Radius, double A0, double A1, double Width);
  // A pie slice from the centre between the angles A0 and A1.
  TPath& AddPie(double CX, double CY, double Radius, double A0, double A1);
  // A rounded-rectangle ring of the given border width (the outline of a rounded panel).
  TPath& AddRoundRectBorder(const TRectF& R, double Radius, double BorderWidth);
  // An elliptic ring: the ellipse less the one inside it by BorderWidth (the outline of a lamp or shape).
  TPath& AddEllipseBorder(double CX, double CY, double RX, double RY, double BorderWidth);
  // The same outline moved by DX, DY.
  TPath Offset(double DX, double DY) const;

 private:
  // Appends the arc points (without the closing) to Contour.
  static void AppendArc(TContour& Contour, double CX, double CY, double RX, double RY, double A0, double A1);
  TPath& AddReversed(TContour Points);

  std::vector<TContour> FContours;
};
