// The module's built-in declaration: identity, parameter categories, the
// parameter table with the handlers bound to each parameter, the program and
// the module events. Applied through the framework's setters at construction.
#include <array>

#include "OmbrelDM.h"
#include "OmbrelIdentity.h"
#include "OmbrelParameters.h"

using TBindChange = TParameterChangeEvent (*)(TOmbrelDataModule*);
using TBindText = TCustomParameterDisplayEvent (*)(TOmbrelDataModule*);

template <auto Method>
TParameterChangeEvent BindChange(TOmbrelDataModule* Module) {
  return TParameterChangeEvent::Bind<Method>(Module);
}
template <auto Method>
TCustomParameterDisplayEvent BindText(TOmbrelDataModule* Module) {
  return TCustomParameterDisplayEvent::Bind<Method>(Module);
}

// One row of the parameter table, the one description of a parameter that
// every format's is derived from. Index names the row's place, so a row out of
// order fails to compile; the steps and integer range are what hosts read
// through the parameter properties.
//
// Identities hosts store in their sessions are frozen: a row's index (the VST
// 2.4 parameter index, the LV2 control port index, the VST 3 and CLAP
// parameter id) and its Symbol (the LV2 port symbol) never change and are
// never given to another parameter. A new parameter is a new row at the end;
// one that goes out of use keeps its row. LV2 numbers its ports once: the
// control ports of these twelve parameters at their indices, then the audio
// ports, then the meters (PluginDescription); a port added later, a new
// parameter's or meter's, goes after all of them, so that no port ever moves.
struct TOmbrelParameter {
  TOmbrelParameterIndex Index;
  const char* Symbol;
  const char* DisplayName;
  const char* ShortLabel;
  const char* Category = "";  // "" for none
  const char* Units = "";
  float Min, Max;
  TCurveType Curve = ctLinear;
  float CurveFactor = 1;
  float OpenValue;
  float StepFloat, SmallStepFloat, LargeStepFloat;
  int MinInteger, MaxInteger, LargeStepInteger;
  TVstParameterPropertiesFlags Flags;
  TParameterDesignation Designation = pdPlain;
  TBindChange Change;
  TBindText Label = nullptr;    // null: the default label
  TBindText Display = nullptr;  // null: the default display
  // For the formats that describe parameters, from the manual's texts: the
  // name in full (null: DisplayName), what it does, and whether a host's
  // control moves on a logarithmic scale although the curve is linear.
  const char* LongName = nullptr;
  const char* Comment;
  bool LogarithmicScale = false;
};

namespace {

constexpr std::array<const char*, 5> kOmbrelCategories = {"I/O", "Time Constants", "Characteristic", "VUMeter",
                                                          "Sidechain Filter"};

constexpr TVstParameterPropertiesFlag kFloatStep = ppfParameterUsesFloatStep;
constexpr TVstParameterPropertiesFlag kIndex = ppfParameterSupportsDisplayIndex;
constexpr TVstParameterPropertiesFlag kCategory = ppfParameterSupportsDisplayCategory;

using M = TOmbrelDataModule;

// clang-format off
constexpr std::array<TOmbrelParameter, kParamCount> kOmbrelParameters = {{
    {.Index = kParamOnOff, .Symbol = "enabled",
     .DisplayName = "On/Off", .ShortLabel = "On/Off",
     .Min = 0, .Max = 1, .OpenValue = 0,
     .StepFloat = 1, .SmallStepFloat = 1, .LargeStepFloat = 1, .MinInteger = 0, .MaxInteger = 1, .LargeStepInteger = 1,
     .Flags = {ppfParameterIsSwitch, kIndex}, .Designation = pdBypass,
     .Change = &BindChange<&M::ParamOnOffChange>, .Display = &BindText<&M::ParamOnOffDisplay>,
     .LongName = "Bypass",
     .Comment = "Switches processing on or off; switched off, the plug-in passes its input through unchanged."},
    {.Index = kParamInput, .Symbol = "input_gain",
     .DisplayName = "Input", .ShortLabel = "input", .Category = "I/O", .Units = "dB",
     .Min = -24, .Max = 24, .OpenValue = 0,
     .StepFloat = 1, .SmallStepFloat = 0.5f, .LargeStepFloat = 2, .MinInteger = -24, .MaxInteger = 24,
     .LargeStepInteger = 2, .Flags = {kFloatStep, kIndex},
     .Change = &BindChange<&M::SKLInputChange>,
     .LongName = "Input Gain",
     .Comment = "Input gain, -24 to +24 dB. It raises or lowers the signal before the gain stage and, with it, how "
                 "hard the signal drives the detector: more input gain means more gain reduction."},
    {.Index = kParamOutput, .Symbol = "output_gain",
     .DisplayName = "Output", .ShortLabel = "output", .Category = "I/O", .Units = "dB",
     .Min = -24, .Max = 24, .OpenValue = 0,
     .StepFloat = 1, .SmallStepFloat = 0.5f, .LargeStepFloat = 2, .MinInteger = -24, .MaxInteger = 24,
     .LargeStepInteger = 2, .Flags = {kFloatStep, kIndex},
     .Change = &BindChange<&M::SKLOutputChange>,
     .LongName = "Output Gain",
     .Comment = "Output gain, -24 to +24 dB, applied after the gain reduction: it makes up the level that the "
                 "compression took away."},
    {.Index = kParamAttack, .Symbol = "attack",
     .DisplayName = "Attack", .ShortLabel = "Attack", .Category = "Time Constants",
     .Units = "ms", .Min = 0.2f, .Max = 20, .Curve = ctLogarithmic, .CurveFactor = 50, .OpenValue = 1,
     .StepFloat = 0.1f, .SmallStepFloat = 0.1f, .LargeStepFloat = 2, .MinInteger = 0, .MaxInteger = 20,
     .LargeStepInteger = 0, .Flags = {kFloatStep, kIndex},
     .Change = &BindChange<&M::SKLAttackChange>, .Label = &BindText<&M::ParamAttackLabel>,
     .Display = &BindText<&M::ParamAttackDisplay>,
     .Comment = "How fast the detector follows the level, as a half-life time: 0.2 ms (fast) to 20 ms (slow)."},
    {.Index = kParamRelease, .Symbol = "release",
     .DisplayName = "Release", .ShortLabel = "Release", .Category = "Time Constants",
     .Units = "ms", .Min = 10, .Max = 500, .Curve = ctLogarithmic, .CurveFactor = 20, .OpenValue = 100,
     .StepFloat = 1, .SmallStepFloat = 1, .LargeStepFloat = 5, .MinInteger = 10, .MaxInteger = 500,
     .LargeStepInteger = 5, .Flags = {kIndex},
     .Change = &BindChange<&M::SKLReleaseChange>,
     .Comment = "How fast the gain recovers when the signal gets quieter, as a half-life time: 10 ms to 500 ms."},
    {.Index = kParamRatio, .Symbol = "ratio",
     .DisplayName = "Ratio", .ShortLabel = "ratio", .Category = "Characteristic",
     .Min = 1, .Max = 100, .OpenValue = 10,
     .StepFloat = 1, .SmallStepFloat = 1, .LargeStepFloat = 10, .MinInteger = 1, .MaxInteger = 100,
     .LargeStepInteger = 10, .Flags = {kFloatStep, kIndex, kCategory},
     .Change = &BindChange<&M::SKLRatioChange>, .Display = &BindText<&M::ParamRatioDisplay>,
     .Comment = "The compression ratio, 1:1 (no compression) to 1:100 (a limiter). At 1:10 the output rises by about "
                 "1 dB for every 10 dB the detector level rises, well above the knee.",
     .LogarithmicScale = true},
    {.Index = kParamKnee, .Symbol = "knee",
     .DisplayName = "Soft Knee", .ShortLabel = "knee", .Category = "Characteristic",
     .Min = 0, .Max = 10, .OpenValue = 5,
     .StepFloat = 0.1f, .SmallStepFloat = 0.01f, .LargeStepFloat = 1, .MinInteger = 0, .MaxInteger = 10,
     .LargeStepInteger = 1, .Flags = {kFloatStep, kIndex, kCategory},
     .Change = &BindChange<&M::SKLSKFBChange>,
     .Comment = "The soft knee, 0 to 10. At 0 the knee is hard: compression starts exactly at the threshold. Higher "
                 "values start the compression earlier and round the transition."},
    {.Index = kParamMix, .Symbol = "mix",
     .DisplayName = "Mix", .ShortLabel = "Mix", .Units = "%",
     .Min = 0, .Max = 100, .OpenValue = 100,
     .StepFloat = 1, .SmallStepFloat = 0.5f, .LargeStepFloat = 2, .MinInteger = 0, .MaxInteger = 100,
     .LargeStepInteger = 2, .Flags = {kIndex},
     .Change = &BindChange<&M::ParamMixChange>,
     .Comment = "The share of the processed (wet) signal, 0 to 100 %: at 100 % only the processed signal is heard, "
                 "at 0 % only the unprocessed one."},
    {.Index = kParamVUMeterDisplay, .Symbol = "meter_display",
     .DisplayName = "VUMeterDisplay", .ShortLabel = "VUMeter", .Category = "VUMeter",
     .Min = 0, .Max = 2, .OpenValue = 0,
     .StepFloat = 1, .SmallStepFloat = 1, .LargeStepFloat = 1, .MinInteger = 0, .MaxInteger = 2,
     .LargeStepInteger = 1, .Flags = {ppfParameterUsesIntegerMinMax, ppfParameterUsesIntStep, kIndex, kCategory},
     .Designation = pdEnumeration,
     .Change = &BindChange<&M::ParamVUMeterDisplayChange>, .Display = &BindText<&M::ParamVUMeterDisplay>,
     .LongName = "Meter Display",
     .Comment = "The level the editor's VU meter shows: the input level, the gain reduction or the output level."},
    {.Index = kParamVUMeterSpeed, .Symbol = "meter_speed",
     .DisplayName = "VUMeterSpeed", .ShortLabel = "FallOff", .Category = "VUMeter",
     .Units = "ms", .Min = 1, .Max = 1000, .Curve = ctLogarithmic, .CurveFactor = 1000, .OpenValue = 50,
     .StepFloat = 1, .SmallStepFloat = 0.5f, .LargeStepFloat = 2, .MinInteger = 1, .MaxInteger = 1000,
     .LargeStepInteger = 2, .Flags = {kFloatStep, kIndex, kCategory},
     .Change = &BindChange<&M::ParamVUSpeedChange>,
     .LongName = "Meter Speed",
     .Comment = "How quickly the levels the meters show fall back, as a half-life time: 1 ms to 1000 ms."},
    {.Index = kParamHighpassFrequency, .Symbol = "hp_frequency",
     .DisplayName = "Highpass Frequency", .ShortLabel = "HP Freq",
     .Category = "Sidechain Filter", .Units = "Hz", .Min = 1, .Max = 20, .Curve = ctLogarithmic, .CurveFactor = 20,
     .OpenValue = 10, .StepFloat = 1, .SmallStepFloat = 0.5f, .LargeStepFloat = 2, .MinInteger = 1,
     .MaxInteger = 20, .LargeStepInteger = 2, .Flags = {kFloatStep, kIndex, kCategory},
     .Change = &BindChange<&M::ParamHPFreqChange>,
     .LongName = "Sidechain High-Pass Frequency",
     .Comment = "The cut-off of the sidechain high-pass filter, 1 to 20 Hz, so that rumble and very low frequencies "
                 "do not pump the gain. Only the detector hears the filter; the audio itself is not filtered."},
    {.Index = kParamHighpassOrder, .Symbol = "hp_order",
     .DisplayName = "Highpass Order", .ShortLabel = "HP Ord.",
     .Category = "Sidechain Filter", .Min = 1, .Max = 4, .OpenValue = 1,
     .StepFloat = 1, .SmallStepFloat = 0.5f, .LargeStepFloat = 2, .MinInteger = 1, .MaxInteger = 4,
     .LargeStepInteger = 10, .Flags = {kFloatStep, kIndex, kCategory}, .Designation = pdEnumeration,
     .Change = &BindChange<&M::ParamHPOrderChange>, .Display = &BindText<&M::ParamHPOrderDisplay>,
     .LongName = "Sidechain High-Pass Order",
     .Comment = "The order of that Butterworth filter, 1 to 4: higher orders cut more steeply below the cut-off."},
}};
// clang-format on

// Every row sits at its index, so the table, the enumeration and the handlers
// that name parameters by index agree.
constexpr bool RowsInIndexOrder() {
  for (int i = 0; i < kParamCount; ++i)
    if (kOmbrelParameters[i].Index != i) return false;
  return true;
}
static_assert(RowsInIndexOrder(), "a parameter row is out of its index order");

}  // namespace

void TOmbrelDataModule::ApplyConfiguration() {
  SetEffectName(kOmbrelEffectName);
  SetProductName("Tarnwick Example");
  SetVendorName(kOmbrelVendorName);
  SetVersion(kOmbrelVersion);
  SetUniqueID("OMBL");
  SetPlugCategory(vpcEffect);
  SetFlags({effFlagsHasEditor, effFlagsCanMono, effFlagsCanReplacing, effFlagsCanDoubleReplacing});
  SetSampleRate(44100);
  SetIORatio(1.0f);

  for (const char* Name : kOmbrelCategories) ParameterCategories().Add().SetDisplayName(Name);
  for (const TOmbrelParameter& p : kOmbrelParameters) DeclareParameter(p);
  Programs().Add().SetDisplayName("Default");

  OnCreate = TNotifyEvent::Bind<&M::VSTModuleCreate>(this);
  OnDestroy = TNotifyEvent::Bind<&M::VSTModuleDestroy>(this);
  OnOpen = TNotifyEvent::Bind<&M::VSTModuleOpen>(this);
  OnClose = TNotifyEvent::Bind<&M::VSTModuleClose>(this);
  SetOnProcess(TProcessAudio32Event::Bind<&M::VSTModuleProcess>(this));
  SetOnProcess32Replacing(TProcessAudio32Event::Bind<&M::VSTModuleProcess>(this));
  SetOnProcess64Replacing(TProcessAudio64Event::Bind<&M::VSTModuleProcessDoubleReplacing>(this));
  OnSuspend = TNotifyEvent::Bind<&M::VSTModuleReset>(this);
  OnResume = TNotifyEvent::Bind<&M::VSTModuleReset>(this);
  OnSampleRateChange = TSampleRateChangeEvent::Bind<&M::VSTModuleSampleRateChange>(this);
  OnSoftBypass = TSoftBypassEvent::Bind<&M::VSTModuleSoftBypass>(this);
}

void TOmbrelDataModule::DeclareParameter(const TOmbrelParameter& p) {
  TCustomVstParameterProperty& Property = ParameterProperties().Add();
  Property.SetDisplayName(p.DisplayName);
  Property.SetSymbol(p.Symbol);
  Property.SetDesignation(p.Designation);
  Property.SetShortLabel(p.ShortLabel);
  Property.SetCategory(p.Category);
  Property.SetUnits(p.Units);
  Property.SetMin(p.Min);
  Property.SetMax(p.Max);
  Property.SetCurve(p.Curve);
  Property.SetCurveFactor(p.CurveFactor);
  Property.SetStepFloat(p.StepFloat);
  Property.SetSmallStepFloat(p.SmallStepFloat);
  Property.SetLargeStepFloat(p.LargeStepFloat);
  Property.SetMinInteger(p.MinInteger);
  Property.SetMaxInteger(p.MaxInteger);
  Property.SetStepInteger(1);
  Property.SetLargeStepInteger(p.LargeStepInteger);
  Property.SetFlags(p.Flags);
  Property.SetReportVST2Properties(true);
  Property.SetCanBeAutomated(true);
  Property.OnParameterChange = p.Change(this);
  if (p.Label) Property.OnCustomParameterLabel = p.Label(this);
  if (p.Display) Property.OnCustomParameterDisplay = p.Display(this);
  if (p.LongName) Property.SetLongName(p.LongName);
  Property.SetComment(p.Comment);
  Property.SetLogarithmicScale(p.LogarithmicScale);
}

const std::array<float, kParamCount>& TOmbrelDataModule::OpeningValues() {
  static const std::array<float, kParamCount> Values = [] {
    std::array<float, kParamCount> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = kOmbrelParameters[i].OpenValue;
    return v;
  }();
  return Values;
}
