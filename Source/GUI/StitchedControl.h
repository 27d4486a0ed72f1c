// A control that shows one glyph of a strip of an image list.
#pragma once

#include "GUI/Control.h"
#include "GUI/ImageList.h"

class TStitchedControl : public TControl {
 public:
  using TControl::TControl;

  TImageList* ImageList() const { return FImageList; }
  void SetImageList(TImageList* Value);
  int StitchedIndex() const { return FStitchedIndex; }
  void SetStitchedIndex(int Value);
  // The strip shown, or null while no list or index is set.
  const TStitchedImage* Strip() const;
  int GlyphCount() const;

 protected:
  virtual int ShownGlyph() const = 0;
  void Paint(TCanvas& Canvas) override;

 private:
  TImageList* FImageList = nullptr;
  int FStitchedIndex = -1;
};
