#include "GUI/ImageList.h"

#include <algorithm>

TStitchedImage::TStitchedImage(std::string AName, TPixelMap ABitmap, int AGlyphCount)
    : FName(std::move(AName)), FBitmap(std::move(ABitmap)), FGlyphCount(AGlyphCount) {
  if (FGlyphCount <= 0 || FBitmap.Width() % FGlyphCount != 0)
    throw EGraphicError("Strip \"" + FName + "\" does not hold " + std::to_string(AGlyphCount) + " equal glyphs");
}

TRect TStitchedImage::GlyphArea(int Index) const {
  int I = std::clamp(Index, 0, FGlyphCount - 1);
  return {I * GlyphWidth(), 0, GlyphWidth(), GlyphHeight()};
}

void TStitchedImage::DrawGlyph(TCanvas& Canvas, int Index, TPoint At) const {
  Canvas.Draw(FBitmap, GlyphArea(Index), At);
}

int TImageList::Add(std::string Name, TPixelMap Bitmap, int GlyphCount) {
  FItems.emplace_back(std::move(Name), std::move(Bitmap), GlyphCount);
  return Count() - 1;
}

const TStitchedImage& TImageList::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EGraphicError("Strip index out of bounds (" + std::to_string(Index) + ")");
  return FItems[Index];
}
