#include "GUI/StitchedControl.h"

void TStitchedControl::SetImageList(TImageList* Value) { Change(FImageList, Value); }
void TStitchedControl::SetStitchedIndex(int Value) { Change(FStitchedIndex, Value); }

const TStitchedImage* TStitchedControl::Strip() const {
  if (!FImageList || FStitchedIndex < 0 || FStitchedIndex >= FImageList->Count()) return nullptr;
  return &FImageList->Item(FStitchedIndex);
}

int TStitchedControl::GlyphCount() const {
  const TStitchedImage* S = Strip();
  return S ? S->GlyphCount() : 0;
}

void TStitchedControl::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  if (const TStitchedImage* S = Strip()) S->DrawGlyph(Canvas, ShownGlyph(), {0, 0});
}
