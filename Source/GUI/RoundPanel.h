// A rounded rectangle filled with PanelColor and outlined in BorderColor. When
// transparent the parent shows outside the rounded outline; otherwise the
// outside is filled with Color.
#pragma once

#include "GUI/Control.h"

class TRoundPanel : public TControl {
 public:
  using TControl::TControl;

  TColor PanelColor() const { return FPanelColor; }
  void SetPanelColor(TColor Value) { Change(FPanelColor, Value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { Change(FBorderColor, Value); }
  float BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(float Value) { Change(FBorderWidth, Value); }
  float BorderRadius() const { return FBorderRadius; }
  void SetBorderRadius(float Value) { Change(FBorderRadius, Value); }

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  TColor FPanelColor = clBlack;
  TColor FBorderColor = clGray;
  float FBorderWidth = 1;
  float FBorderRadius = 4;
};

// The rounded body and border shared by panels and buttons.
void PaintRoundedBox(TCanvas& Canvas, const TRect& Area, TColor Fill, TColor Border, float BorderWidth, float Radius);
