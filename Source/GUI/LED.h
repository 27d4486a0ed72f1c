// A round lamp of LEDColor. Brightness_Percent sets how lit it looks (100 fully
// lit, low values dark); Uniformity_Percent how evenly the glass glows from the
// centre to the rim; BorderStrength_Percent how dark its rim of BorderWidth is.
#pragma once

#include "GUI/Control.h"

class TLED : public TControl {
 public:
  using TControl::TControl;

  TColor LEDColor() const { return FLEDColor; }
  void SetLEDColor(TColor Value) { Change(FLEDColor, Value); }
  float Brightness_Percent() const { return FBrightness; }
  void SetBrightness_Percent(float Value) { Change(FBrightness, Value); }
  float BorderStrength_Percent() const { return FBorderStrength; }
  void SetBorderStrength_Percent(float Value) { Change(FBorderStrength, Value); }
  float Uniformity_Percent() const { return FUniformity; }
  void SetUniformity_Percent(float Value) { Change(FUniformity, Value); }
  float BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(float Value) { Change(FBorderWidth, Value); }

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  TColor FLEDColor = clRed;
  float FBrightness = 100;
  float FBorderStrength = 50;
  float FUniformity = 50;
  float FBorderWidth = 1.5f;
};
