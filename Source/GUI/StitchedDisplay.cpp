#include "GUI/StitchedDisplay.h"

#include <algorithm>

void TStitchedDisplay::SetGlyphIndex(int Value) {
  Change(FGlyphIndex, std::clamp(Value, 0, std::max(0, GlyphCount() - 1)));
}
