// A push button: a rounded rectangle of ButtonColor outlined in BorderColor,
// its caption centred both ways in its font (drawn with FontOversampling).
// A press shows it lit; a release over it raises OnClick.
#pragma once

#include <string>

#include "GUI/Control.h"
#include "GUI/Font.h"

class TRoundButton : public TControl {
 public:
  using TControl::TControl;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { Change(FCaption, Value); }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value) { Change(FFont, Value); }
  TColor ButtonColor() const { return FButtonColor; }
  void SetButtonColor(TColor Value) { Change(FButtonColor, Value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { Change(FBorderColor, Value); }
  float BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(float Value) { Change(FBorderWidth, Value); }
  float Radius() const { return FRadius; }
  void SetRadius(float Value) { Change(FRadius, Value); }
  int FontOversampling() const { return FFontOversampling; }
  void SetFontOversampling(int Value) { Change(FFontOversampling, Value); }

  void MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) override;

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  std::string FCaption;
  TFont FFont;
  TColor FButtonColor = clBlack;
  TColor FBorderColor = clGray;
  float FBorderWidth = 1;
  float FRadius = 4;
  int FFontOversampling = 1;
  bool FPressed = false;
};
