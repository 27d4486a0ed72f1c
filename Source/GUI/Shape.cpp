#include "GUI/Shape.h"

void TShape::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  TRectF R = ToRectF(ClientRect());
  double W = FPenWidth;
  if (FShape == TShapeType::Ellipse) {
    double CX = R.Width / 2, CY = R.Height / 2;
    Canvas.FillPath(TPath().AddEllipse(CX, CY, CX - W / 2, CY - W / 2), FBrushColor);
    if (W > 0) Canvas.FillPath(TPath().AddEllipseBorder(CX, CY, CX, CY, W), FPenColor);
    return;
  }
  double Radius = FShape == TShapeType::RoundRect ? std::min(R.Width, R.Height) / 4 : 0;
  Canvas.FillPath(TPath().AddRoundRect(R.Inset(W / 2), Radius), FBrushColor);
  if (W > 0) Canvas.FillPath(TPath().AddRoundRectBorder(R, Radius, W), FPenColor);
}
