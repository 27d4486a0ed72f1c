#include "GUI/RoundPanel.h"

void PaintRoundedBox(TCanvas& Canvas, const TRect& Area, TColor Fill, TColor Border, float BorderWidth, float Radius) {
  TRectF R = ToRectF(Area);
  Canvas.FillPath(TPath().AddRoundRect(R.Inset(BorderWidth / 2), Radius), Fill);
  if (BorderWidth > 0) Canvas.FillPath(TPath().AddRoundRectBorder(R, Radius, BorderWidth), Border);
}

void TRoundPanel::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  PaintRoundedBox(Canvas, ClientRect(), FPanelColor, FBorderColor, FBorderWidth, FBorderRadius);
}
