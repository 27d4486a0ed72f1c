// The VU meter: its source (the level state and its three buttons), the timer
// that turns the chosen level into a glyph, and the fall-off speed menu.
#include <cmath>

#include "Core/Rounding.h"
#include "OmbrelGUI.h"
#include "OmbrelParameters.h"

namespace {

constexpr TColor kCurrentButton = ColorFromStored(2105376);    // #202020
constexpr TColor kCurrentCaption = ColorFromStored(14869218);  // #E2E2E2
constexpr TColor kCurrentBorder = ColorFromStored(12632256);   // #C0C0C0
constexpr TColor kOtherButton = clBlack;
constexpr TColor kOtherCaption = ColorFromStored(8421504);  // #808080
constexpr TColor kOtherBorder = ColorFromStored(3355443);   // #333333

// The menu's fall-off times, and the bounds of the fast and slow check marks.
constexpr float kFast_ms = 5, kMedium_ms = 50, kSlow_ms = 500;
constexpr float kFastBelow_ms = 20, kSlowAbove_ms = 200;

}  // namespace

TLevelState TFmOmbrel::LevelState() const {
  const float v = std::nearbyint(Parameter(kParamVUMeterDisplay));
  const bool Known = v >= static_cast<float>(LsIn) && v <= static_cast<float>(LsOut);
  return Known ? static_cast<TLevelState>(v) : TLevelState(-1);  // -1: none of the three
}

void TFmOmbrel::SetLevelState(TLevelState Value) {
  if (Value == LevelState()) return;
  SetParameter(kParamVUMeterDisplay, static_cast<float>(Value));
  UpdateLevelState();
}

void TFmOmbrel::PaintLevelStateButton(TRoundButton& Button, bool Current) {
  Button.SetButtonColor(Current ? kCurrentButton : kOtherButton);
  TFont Font = Button.Font();
  Font.Color = Current ? kCurrentCaption : kOtherCaption;
  Button.SetFont(Font);
  Button.SetBorderColor(Current ? kCurrentBorder : kOtherBorder);
}

void TFmOmbrel::UpdateLevelState() {
  static const char* const kTexts[] = {"Input", "Gain Reduction", "Output"};
  const TLevelState State = LevelState();
  if (State < LsIn || State > LsOut) return;
  PaintLevelStateButton(*BtIn, State == LsIn);
  PaintLevelStateButton(*BtGR, State == LsGR);
  PaintLevelStateButton(*BtOut, State == LsOut);
  LbVUMeterDisplay->SetCaption(kTexts[State]);
}

void TFmOmbrel::BtInClick(TObject*) { SetLevelState(LsIn); }
void TFmOmbrel::BtGRClick(TObject*) { SetLevelState(LsGR); }
void TFmOmbrel::BtOutClick(TObject*) { SetLevelState(LsOut); }

// The display repaints only when the glyph changes, so a still meter costs nothing.
void TFmOmbrel::VUMeterTimerTimer(TObject*) {
  double Level_dB;
  switch (LevelState()) {
    case LsIn: Level_dB = Module().InLevel_dB(); break;
    case LsGR: Level_dB = Module().GRReduction_dB(); break;
    case LsOut: Level_dB = Module().OutLevel_dB(); break;
    default: return;
  }
  VUMeter->SetGlyphIndex(LevelToGlyphIndex(Level_dB, VUMeter->GlyphCount()));
}

// Glyph 0 is −40 dB and below, 22 is −10 dB, 28 −7 dB, 33 −5 dB, 38 −3 dB,
// 43 −1 dB, 48 0 dB and the last glyph +3 dB and above. A level that is not a
// number shows the lowest glyph.
int TFmOmbrel::LevelToGlyphIndex(double x, int N) {
  if (std::isnan(x) || x < -40) return 0;
  if (x > 3) return N - 1;
  if (x < -10) return RoundToInt32((x + 40) / 30 * 22);
  if (x < -7) return RoundToInt32((x + 10) * 1.66 + 22);
  if (x < -5) return RoundToInt32((x + 7) * 2.5 + 28);
  if (x < -3) return RoundToInt32((x + 5) * 2.5 + 33);
  if (x < -1) return RoundToInt32((x + 3) * 2.5 + 38);
  if (x < 0) return RoundToInt32((x + 1) * 5 + 43);
  return RoundToInt32(x / 3 * (N - 49) + 48);
}

void TFmOmbrel::PopupVUMeterSpeedPopup(TObject*) {
  MIFast->SetChecked(Parameter(kParamVUMeterSpeed) < kFastBelow_ms);
  MISlow->SetChecked(Parameter(kParamVUMeterSpeed) > kSlowAbove_ms);
  MIMedium->SetChecked(!MIFast->Checked() && !MISlow->Checked());
}

void TFmOmbrel::MIFastClick(TObject*) { SetParameter(kParamVUMeterSpeed, kFast_ms); }
void TFmOmbrel::MIMediumClick(TObject*) { SetParameter(kParamVUMeterSpeed, kMedium_ms); }
void TFmOmbrel::MISlowClick(TObject*) { SetParameter(kParamVUMeterSpeed, kSlow_ms); }
