// A picture at its natural size (AutoSize) or clipped to the control; clickable.
#pragma once

#include "GUI/Control.h"

class TImage : public TControl {
 public:
  using TControl::TControl;

  const TPixelMap& Picture() const { return FPicture; }
  void SetPicture(TPixelMap Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  TPixelMap FPicture;
  bool FAutoSize = true;
};
