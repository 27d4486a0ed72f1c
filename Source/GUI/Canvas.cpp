#include "GUI/Canvas.h"

#include "GUI/Rasterizer.h"

TCanvas TCanvas::Sub(const TRect& Area) const {
  TRect Abs = Area.Offset(FOrigin.X, FOrigin.Y);
  return TCanvas(FTarget, {Abs.Left, Abs.Top}, Intersect(Abs, FClip));
}

TCanvas TCanvas::Clipped(const TRect& Area) const {
  return TCanvas(FTarget, FOrigin, Intersect(Area.Offset(FOrigin.X, FOrigin.Y), FClip));
}

void TCanvas::FillRect(const TRect& Area, TColor C) {
  TRect R = Intersect(Area.Offset(FOrigin.X, FOrigin.Y), FClip);
  if (AlphaOf(C) == 255) return FTarget.FillRect(R, C);
  for (int Y = R.Top; Y < R.Bottom(); ++Y)
    for (int X = R.Left; X < R.Right(); ++X) FTarget.BlendPixel(X, Y, C, 1);
}

void TCanvas::FillPath(const TPath& Path, TColor C) {
  ::FillPath(FTarget, Path.Offset(FOrigin.X, FOrigin.Y), C, FClip);
}

void TCanvas::Draw(const TPixelMap& Src, const TRect& SrcArea, TPoint At, TDrawMode Mode) {
  FTarget.Draw(Src, SrcArea, {At.X + FOrigin.X, At.Y + FOrigin.Y}, FClip, Mode);
}

void TCanvas::FillMask(const TAlphaMask& Mask, TPoint At, TColor C) {
  TRect Placed{At.X + FOrigin.X, At.Y + FOrigin.Y, Mask.Width, Mask.Height};
  TRect R = Intersect(Placed, FClip);
  for (int Y = R.Top; Y < R.Bottom(); ++Y)
    for (int X = R.Left; X < R.Right(); ++X)
      if (std::uint8_t A = Mask.At(X - Placed.Left, Y - Placed.Top)) FTarget.BlendPixel(X, Y, C, A / 255.0f);
}
