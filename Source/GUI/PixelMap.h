// A 32-bit pixel map in memory: rows of straight ARGB pixels (Color.h), top row
// first. It needs no display, so everything drawn into it can be tested.
#pragma once

#include <stdexcept>
#include <vector>

#include "GUI/Color.h"
#include "GUI/Geometry.h"

class EGraphicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How pixels land on a map: blended by their alpha, or copied as opaque colour
// (the alpha byte ignored and written as 255; used for backgrounds).
enum class TDrawMode { Blend, Opaque };

class TPixelMap {
 public:
  TPixelMap() = default;
  TPixelMap(int AWidth, int AHeight, TColor Fill = clTransparent);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect Bounds() const { return {0, 0, FWidth, FHeight}; }
  bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }

  // Resizes to AWidth × AHeight; the content becomes transparent. A negative size raises EGraphicError.
  void SetSize(int AWidth, int AHeight);

  TColor* ScanLine(int Y) { return FPixels.data() + static_cast<std::size_t>(Y) * FWidth; }
  const TColor* ScanLine(int Y) const { return FPixels.data() + static_cast<std::size_t>(Y) * FWidth; }
  TColor Pixel(int X, int Y) const { return ScanLine(Y)[X]; }
  void SetPixel(int X, int Y, TColor C) { ScanLine(Y)[X] = C; }

  // Replaces every pixel of Area (clipped to the map) with C.
  void FillRect(const TRect& Area, TColor C);
  void Fill(TColor C) { FillRect(Bounds(), C); }
  // Source-over of C with Coverage at one pixel; pixels outside the map are ignored.
  void BlendPixel(int X, int Y, TColor C, float Coverage);

  // Puts SrcArea of Src with its top-left at At, only inside Clip (in this map's coordinates).
  void Draw(const TPixelMap& Src, const TRect& SrcArea, TPoint At, const TRect& Clip,
            TDrawMode Mode = TDrawMode::Blend);
  void Draw(const TPixelMap& Src, TPoint At, TDrawMode Mode = TDrawMode::Blend) {
    Draw(Src, Src.Bounds(), At, Bounds(), Mode);
  }

  // A new map holding the pixels of Area (clipped to this map).
  TPixelMap Copy(const TRect& Area) const;

 private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<TColor> FPixels;
};
