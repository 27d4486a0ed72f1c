#include "GUI/PixelMap.h"

#include <algorithm>

TPixelMap::TPixelMap(int AWidth, int AHeight, TColor Fill) {
  SetSize(AWidth, AHeight);
  this->Fill(Fill);
}

void TPixelMap::SetSize(int AWidth, int AHeight) {
  if (AWidth < 0 || AHeight < 0) throw EGraphicError("Invalid pixel map size");
  FWidth = AWidth;
  FHeight = AHeight;
  FPixels.assign(static_cast<std::size_t>(AWidth) * AHeight, clTransparent);
}

void TPixelMap::FillRect(const TRect& Area, TColor C) {
  TRect R = Intersect(Area, Bounds());
  for (int Y = R.Top; Y < R.Bottom(); ++Y) std::fill_n(ScanLine(Y) + R.Left, R.Width, C);
}

void TPixelMap::BlendPixel(int X, int Y, TColor C, float Coverage) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  TColor& P = ScanLine(Y)[X];
  P = BlendOver(P, C, Coverage);
}

void TPixelMap::Draw(const TPixelMap& Src, const TRect& SrcArea, TPoint At, const TRect& Clip, TDrawMode Mode) {
  TRect From = Intersect(SrcArea, Src.Bounds());
  TRect Target = Intersect(Intersect(From.Offset(At.X - SrcArea.Left, At.Y - SrcArea.Top), Clip), Bounds());
  int DX = SrcArea.Left - At.X, DY = SrcArea.Top - At.Y;
  for (int Y = Target.Top; Y < Target.Bottom(); ++Y) {
    const TColor* In = Src.ScanLine(Y + DY) + Target.Left + DX;
    TColor* Out = ScanLine(Y) + Target.Left;
    for (int I = 0; I < Target.Width; ++I)
      Out[I] = Mode == TDrawMode::Opaque ? (In[I] | 0xFF000000u) : BlendOver(Out[I], In[I]);
  }
}

TPixelMap TPixelMap::Copy(const TRect& Area) const {
  TRect R = Intersect(Area, Bounds());
  TPixelMap Result(R.Width, R.Height);
  for (int Y = 0; Y < R.Height; ++Y) std::copy_n(ScanLine(R.Top + Y) + R.Left, R.Width, Result.ScanLine(Y));
  return Result;
}
