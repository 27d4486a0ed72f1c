#include "GUI/RoundButton.h"

#include "GUI/RoundPanel.h"

void TRoundButton::MouseDown(TMouseButton Button, TShiftState, TPoint) {
  if (Button == TMouseButton::Left) Change(FPressed, true);
}

void TRoundButton::MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (Button == TMouseButton::Left) Change(FPressed, false);
  TControl::MouseUp(Button, Shift, P);
}

void TRoundButton::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  TColor Fill = FPressed ? MixColors(FButtonColor, FBorderColor, 0.35f) : FButtonColor;
  PaintRoundedBox(Canvas, ClientRect(), Fill, FBorderColor, FBorderWidth, FRadius);
  DrawText(Canvas, ClientRect(), FFont, FCaption, TAlignment::Center, TTextLayout::Center, FFontOversampling);
}
