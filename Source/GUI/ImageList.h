// An image list of stitched strips: each entry is one image holding a row of
// glyphs of equal width side by side, glyph i at columns i × w to (i + 1) × w − 1.
#pragma once

#include <string>
#include <vector>

#include "GUI/Canvas.h"

class TStitchedImage {
 public:
  // Raises EGraphicError unless the image splits into GlyphCount equal glyphs.
  TStitchedImage(std::string AName, TPixelMap ABitmap, int AGlyphCount);

  const std::string& Name() const { return FName; }
  const TPixelMap& Bitmap() const { return FBitmap; }
  int GlyphCount() const { return FGlyphCount; }
  int GlyphWidth() const { return FBitmap.Width() / FGlyphCount; }
  int GlyphHeight() const { return FBitmap.Height(); }
  // Area of glyph Index inside the strip; the index is clamped to the glyphs there are.
  TRect GlyphArea(int Index) const;
  void DrawGlyph(TCanvas& Canvas, int Index, TPoint At) const;

 private:
  std::string FName;
  TPixelMap FBitmap;
  int FGlyphCount;
};

class TImageList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Adds a strip and returns its index.
  int Add(std::string Name, TPixelMap Bitmap, int GlyphCount);
  // Raises EGraphicError for an index outside the list.
  const TStitchedImage& Item(int Index) const;

 private:
  std::vector<TStitchedImage> FItems;
};
