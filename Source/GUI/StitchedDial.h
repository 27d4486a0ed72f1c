// A knob drawn from a strip: the glyph follows the value linearly over Min..Max.
// Dragging with the left button (up increases), the wheel and the keyboard
// change the value, ten times finer with Shift; Ctrl + right click returns it to
// DefaultValue. Every change goes through SetValue, which raises OnChange only
// when the value really changes. The form binds OnChange after setting the
// layout's values, so building the form raises nothing.
//
// Each gesture is framed by OnBeginEdit and OnEndEdit, with its OnChange events
// between them: a drag from the press to the release (or to the loss of the
// mouse capture), and a notch, a key or a Ctrl + right click that moves the
// dial outside a drag. A dial freed mid-drag raises nothing more.
#pragma once

#include <algorithm>

#include "GUI/StitchedControl.h"

class TStitchedDial : public TStitchedControl {
 public:
  // How far one wheel notch or arrow key moves the value: as far as a drag of
  // WheelStep × this many pixels.
  static constexpr float PixelsPerStep = 10;

  using TStitchedControl::TStitchedControl;

  float Min() const { return FMin; }
  void SetMin(float Value);
  float Max() const { return FMax; }
  void SetMax(float Value);
  float Value() const { return FValue; }
  // Clamps to Min..Max; stores, repaints and raises OnChange only when the result differs.
  void SetValue(float Value);
  float DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(float Value) { FDefaultValue = Value; }
  // Pixels of vertical drag that cross the whole range.
  float ScrollRange() const { return FScrollRange; }
  void SetScrollRange(float Value) { FScrollRange = Value; }
  float WheelStep() const { return FWheelStep; }
  void SetWheelStep(float Value) { FWheelStep = Value; }

  // round(p × (glyph count − 1)) with p the value's position in Min..Max.
  int GlyphIndex() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnBeginEdit, OnEndEdit;

  bool CanFocus() const override { return true; }
  void MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void MouseMove(TShiftState Shift, TPoint P) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) override;
  bool MouseWheel(TShiftState Shift, int Notches, TPoint P) override;
  bool KeyDown(int Key, TShiftState Shift) override;
  void MouseCaptureLost() override;

 protected:
  int ShownGlyph() const override { return GlyphIndex(); }

 private:
  float Clamped(float Value) const { return std::max(FMin, std::min(FMax, Value)); }
  // The value change of a drag by Pixels.
  float DragDelta(float Pixels, TShiftState Shift) const;
  void Step(float Steps, TShiftState Shift);
  // Sets Value by a gesture: within a drag as part of it, otherwise as a gesture of its own.
  void SetValueByGesture(float Value);
  void EndDrag();

  float FMin = 0;
  float FMax = 100;
  float FValue = 0;
  float FDefaultValue = 0;
  float FScrollRange = 400;
  float FWheelStep = 1;
  bool FDragging = false;
  int FLastY = 0;
};
