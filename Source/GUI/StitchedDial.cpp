#include "GUI/StitchedDial.h"

#include <cmath>
#include <utility>

#include "Core/Rounding.h"

void TStitchedDial::SetMin(float Value) {
  FMin = Value;
  SetValue(FValue);
  Invalidate();
}

void TStitchedDial::SetMax(float Value) {
  FMax = Value;
  SetValue(FValue);
  Invalidate();
}

void TStitchedDial::SetValue(float Value) {
  const float New = Clamped(Value);
  if (New == FValue) return;
  int OldGlyph = GlyphIndex();
  FValue = New;
  if (GlyphIndex() != OldGlyph) Invalidate();
  if (OnChange) OnChange(this);
}

int TStitchedDial::GlyphIndex() const {
  int Count = GlyphCount();
  if (Count <= 1 || FMax <= FMin) return 0;
  double P = (double(FValue) - FMin) / (double(FMax) - FMin);
  return RoundToInt32(P * (Count - 1));
}

float TStitchedDial::DragDelta(float Pixels, TShiftState Shift) const {
  if (FScrollRange <= 0) return 0;
  float Delta = Pixels * (FMax - FMin) / FScrollRange;
  return Shift & ssShift ? Delta / 10 : Delta;
}

void TStitchedDial::Step(float Steps, TShiftState Shift) {
  SetValueByGesture(FValue + DragDelta(Steps * FWheelStep * PixelsPerStep, Shift));
}

// Outside a drag only a change that moves the dial is announced.
void TStitchedDial::SetValueByGesture(float Value) {
  if (FDragging) return SetValue(Value);
  if (Clamped(Value) == FValue) return;
  if (OnBeginEdit) OnBeginEdit(this);
  SetValue(Value);
  if (OnEndEdit) OnEndEdit(this);
}

void TStitchedDial::MouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (Button == TMouseButton::Left) {
    FLastY = P.Y;
    if (!std::exchange(FDragging, true) && OnBeginEdit) OnBeginEdit(this);
  } else if (Button == TMouseButton::Right && (Shift & ssCtrl)) {
    SetValueByGesture(FDefaultValue);
  }
}

void TStitchedDial::MouseMove(TShiftState Shift, TPoint P) {
  if (!FDragging || P.Y == FLastY) return;
  float Pixels = static_cast<float>(FLastY - P.Y);
  FLastY = P.Y;
  SetValue(FValue + DragDelta(Pixels, Shift));
}

void TStitchedDial::MouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (Button == TMouseButton::Left) EndDrag();
  TStitchedControl::MouseUp(Button, Shift, P);
}

void TStitchedDial::MouseCaptureLost() { EndDrag(); }

void TStitchedDial::EndDrag() {
  if (!std::exchange(FDragging, false)) return;
  if (OnEndEdit) OnEndEdit(this);
}

bool TStitchedDial::MouseWheel(TShiftState Shift, int Notches, TPoint) {
  Step(static_cast<float>(Notches), Shift);
  return true;
}

bool TStitchedDial::KeyDown(int Key, TShiftState Shift) {
  switch (Key) {
    case VirtualKey::Up:
    case VirtualKey::Right: Step(1, Shift); return true;
    case VirtualKey::Down:
    case VirtualKey::Left: Step(-1, Shift); return true;
    case VirtualKey::Prior: Step(10, Shift); return true;
    case VirtualKey::Next: Step(-10, Shift); return true;
    case VirtualKey::Home: SetValueByGesture(FMin); return true;
    case VirtualKey::End: SetValueByGesture(FMax); return true;
  }
  return false;
}
