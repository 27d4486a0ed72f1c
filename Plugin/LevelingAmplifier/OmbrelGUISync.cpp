// The editor and the parameters: the update routines that show a parameter
// on its dial, text or lamp, and the change handlers that write a gesture to
// the module, inside the edit that the gesture's begin and end open and close.
//
// A dial moved to show a parameter writes nothing back; only a gesture writes.
// So a host change is never echoed to the host as automation (from the editor's
// thread that echo could also overwrite a newer value the host had set), and
// the logarithmic dials, whose 32-bit log10(10^x) need not return x, settle
// after the one write of the gesture.
#include <cmath>
#include <utility>

#include "OmbrelGUI.h"
#include "OmbrelParameters.h"
#include "OmbrelValues.h"

namespace {
constexpr float kRatioTolerance = 0.001f;
}  // namespace

float TFmOmbrel::Parameter(int Index) const { return Module().GetParameter(Index); }

void TFmOmbrel::SetParameter(int Index, float Value) { Module().SetParameter(Index, Value); }

int TFmOmbrel::DialParameter(const TObject* Dial) const {
  const std::pair<const TStitchedDial*, int> Dials[] = {
      {DialInput, kParamInput}, {DialOutput, kParamOutput}, {DialAttack, kParamAttack}, {DialRelease, kParamRelease},
      {DialRatio, kParamRatio}, {DialKnee, kParamKnee},     {DialMix, kParamMix}};
  for (const auto& [Shown, Index] : Dials)
    if (Shown == Dial) return Index;
  return -1;
}

void TFmOmbrel::ShowOnDial(TStitchedDial& Dial, float Target) {
  if (Dial.Value() == Target) return;
  const bool Was = FFollowing;
  FFollowing = true;
  Dial.SetValue(Target);
  FFollowing = Was;
}

// Showing the form pulls every value.
void TFmOmbrel::FormShow(TObject*) {
  UpdateOnOff();
  UpdateInput();
  UpdateOutput();
  UpdateAttack();
  UpdateRelease();
  UpdateRatio();
  UpdateKnee();
  UpdateMix();
  UpdateLevelState();
}

// A parameter without a control here ("VUMeterSpeed", the high-pass) has
// nothing to show; the speed menu reads its value when it pops up.
void TFmOmbrel::ParameterChanged(int Index) {
  switch (Index) {
    case kParamOnOff: UpdateOnOff(); break;
    case kParamInput: UpdateInput(); break;
    case kParamOutput: UpdateOutput(); break;
    case kParamAttack: UpdateAttack(); break;
    case kParamRelease: UpdateRelease(); break;
    case kParamRatio: UpdateRatio(); break;
    case kParamKnee: UpdateKnee(); break;
    case kParamMix: UpdateMix(); break;
    case kParamVUMeterDisplay: UpdateLevelState(); break;
    default: break;
  }
}

// Update routines

void TFmOmbrel::UpdateOnOff() { LEDOnOff->SetBrightness_Percent(Parameter(kParamOnOff) < 0.5f ? 100 : 10); }

void TFmOmbrel::UpdateInput() {
  ShowOnDial(*DialInput, Parameter(kParamInput));
  LbInputValue->SetCaption(ValueText(DialInput->Value()) + " dB");
}

void TFmOmbrel::UpdateOutput() {
  ShowOnDial(*DialOutput, Parameter(kParamOutput));
  LbOutputValue->SetCaption(ValueText(DialOutput->Value()) + " dB");
}

void TFmOmbrel::UpdateAttack() { ShowOnDial(*DialAttack, Log10F(Parameter(kParamAttack))); }

void TFmOmbrel::UpdateRelease() { ShowOnDial(*DialRelease, Log10F(Parameter(kParamRelease))); }

// The text shows the parameter, never the dial.
void TFmOmbrel::UpdateRatio() {
  ShowOnDial(*DialRatio, Log10F(Parameter(kParamRatio)));
  LbRatioValue->SetCaption("1 : " + ValueText(Parameter(kParamRatio)));
}

void TFmOmbrel::UpdateKnee() {
  ShowOnDial(*DialKnee, Parameter(kParamKnee));
  LbKneeValue->SetCaption(ValueText(DialKnee->Value()));
}

void TFmOmbrel::UpdateMix() {
  ShowOnDial(*DialMix, Parameter(kParamMix));
  LbMixValue->SetCaption(ValueText(DialMix->Value()) + "%");
}

// Change handlers

void TFmOmbrel::DialInputChange(TObject*) {
  if (!FFollowing && Parameter(kParamInput) != DialInput->Value()) SetParameter(kParamInput, DialInput->Value());
  UpdateInput();
}

void TFmOmbrel::DialOutputChange(TObject*) {
  if (!FFollowing && Parameter(kParamOutput) != DialOutput->Value()) SetParameter(kParamOutput, DialOutput->Value());
  UpdateOutput();
}

void TFmOmbrel::DialAttackChange(TObject*) {
  if (!FFollowing) SetParameter(kParamAttack, Pow10F(DialAttack->Value()));
}

void TFmOmbrel::DialReleaseChange(TObject*) {
  if (!FFollowing) SetParameter(kParamRelease, Pow10F(DialRelease->Value()));
}

// A step within the tolerance leaves the ratio, and the update moves the dial back.
void TFmOmbrel::DialRatioChange(TObject*) {
  const float v = Pow10F(DialRatio->Value());
  if (!FFollowing && std::fabs(Parameter(kParamRatio) - v) > kRatioTolerance) SetParameter(kParamRatio, v);
  UpdateRatio();
}

void TFmOmbrel::DialKneeChange(TObject*) {
  if (!FFollowing) SetParameter(kParamKnee, DialKnee->Value());
  UpdateKnee();
}

void TFmOmbrel::DialMixChange(TObject*) {
  if (!FFollowing) SetParameter(kParamMix, DialMix->Value());
  UpdateMix();
}

void TFmOmbrel::DialBeginEdit(TObject* Sender) { Module().BeginParameterEdit(DialParameter(Sender)); }

void TFmOmbrel::DialEndEdit(TObject* Sender) { Module().EndParameterEdit(DialParameter(Sender)); }

void TFmOmbrel::LEDOnOffClick(TObject*) {
  SetParameter(kParamOnOff, 1 - Parameter(kParamOnOff));
  UpdateOnOff();
}
