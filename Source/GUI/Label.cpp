#include "GUI/Label.h"

void TLabel::SetCaption(const std::string& Value) {
  Change(FCaption, Value);
  AdjustSize();
}

void TLabel::SetFont(const TFont& Value) {
  Change(FFont, Value);
  AdjustSize();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!FAutoSize) return;
  TTextExtent E = MeasureText(FFont, FCaption);
  SetBounds(Left(), Top(), E.Width, E.Height);
}

void TLabel::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  DrawText(Canvas, ClientRect(), FFont, FCaption, FAlignment, FLayout, FOversampling);
}
