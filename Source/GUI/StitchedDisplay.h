// A read-out drawn from a strip: shows glyph GlyphIndex (the meter).
#pragma once

#include "GUI/StitchedControl.h"

class TStitchedDisplay : public TStitchedControl {
 public:
  using TStitchedControl::TStitchedControl;

  int GlyphIndex() const { return FGlyphIndex; }
  // Clamps to 0 .. GlyphCount() − 1; repaints only when the index changes.
  void SetGlyphIndex(int Value);

 protected:
  int ShownGlyph() const override { return FGlyphIndex; }

 private:
  int FGlyphIndex = 0;
};
