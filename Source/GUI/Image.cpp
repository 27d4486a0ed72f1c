#include "GUI/Image.h"

void TImage::SetPicture(TPixelMap Value) {
  FPicture = std::move(Value);
  if (FAutoSize) SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
  Invalidate();
}

void TImage::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  Canvas.Draw(FPicture, {0, 0});
}
