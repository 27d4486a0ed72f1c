// The module's built-in declaration: identity, parameter categories, the
// parameter table with the handlers bound to each parameter, the program and
// the module events. Applied through the framework's setters at construction.
#include <array>

#include "OmbrelDM.h"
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


struct TOmbrelParameter {
  const char* DisplayName;
  const char* ShortLabel;
  const char* Category;  // "" for none
  const char* Units;
  float Min, Max;
  TCurveType Curve;
  float CurveFactor;
  float OpenValue;
  float StepFloat, SmallStepFloat, LargeStepFloat;
  int MinInteger, MaxInteger, LargeStepInteger;
  TVstParameterPropertiesFlags Flags;
  TBindChange Change;
  TBindText Label;    // null: the default label
  TBindText Display;  // null: the default display
};

namespace {

constexpr std::array<const char*, 5> kOmbrelCategories = {"I/O", "Time Constants", "Characteristic",
                                                                 "VUMeter", "Sidechain Filter"};

constexpr TVstParameterPropertiesFlag kFloatStep = ppfParameterUsesFloatStep;
constexpr TVstParameterPropertiesFlag kIndex = ppfParameterSupportsDisplayIndex;
constexpr TVstParameterPropertiesFlag kCategory = ppfParameterSupportsDisplayCategory;

using M = TOmbrelDataModule;

const std::array<TOmbrelParameter, 12> kOmbrelParameters = {{
    {"On/Off", "On/Off", "", "", 0, 1, ctLinear, 1, 0, 1, 1, 1, 0, 1, 1, {ppfParameterIsSwitch, kIndex},
     &BindChange<&M::ParamOnOffChange>, nullptr, &BindText<&M::ParamOnOffDisplay>},
    {"Input", "input", "I/O", "dB", -24, 24, ctLinear, 1, 0, 1, 0.5f, 2, -24, 24, 2, {kFloatStep, kIndex},
     &BindChange<&M::SKLInputChange>, nullptr, nullptr},
    {"Output", "output", "I/O", "dB", -24, 24, ctLinear, 1, 0, 1, 0.5f, 2, -24, 24, 2, {kFloatStep, kIndex},
     &BindChange<&M::SKLOutputChange>, nullptr, nullptr},
    {"Attack", "Attack", "Time Constants", "ms", 0.2f, 20, ctLogarithmic, 50, 1, 0.1f, 0.1f, 2, 0, 20, 0,
     {kFloatStep, kIndex}, &BindChange<&M::SKLAttackChange>, &BindText<&M::ParamAttackLabel>,
     &BindText<&M::ParamAttackDisplay>},
    {"Release", "Release", "Time Constants", "ms", 10, 500, ctLogarithmic, 20, 100, 1, 1, 5, 10, 500, 5, {kIndex},
     &BindChange<&M::SKLReleaseChange>, nullptr, nullptr},
    {"Ratio", "ratio", "Characteristic", "", 1, 100, ctLinear, 1, 10, 1, 1, 10, 1, 100, 10,
     {kFloatStep, kIndex, kCategory}, &BindChange<&M::SKLRatioChange>, nullptr, &BindText<&M::ParamRatioDisplay>},
    {"Soft Knee", "knee", "Characteristic", "", 0, 10, ctLinear, 1, 5, 0.1f, 0.01f, 1, 0, 10, 1,
     {kFloatStep, kIndex, kCategory}, &BindChange<&M::SKLSKFBChange>, nullptr, nullptr},
    {"Mix", "Mix", "", "%", 0, 100, ctLinear, 1, 100, 1, 0.5f, 2, 0, 100, 2, {kIndex},
     &BindChange<&M::ParamMixChange>, nullptr, nullptr},
    {"VUMeterDisplay", "VUMeter", "VUMeter", "", 0, 2, ctLinear, 1, 0, 1, 1, 1, 0, 2, 1,
     {ppfParameterUsesIntegerMinMax, ppfParameterUsesIntStep, kIndex, kCategory},
     &BindChange<&M::ParamVUMeterDisplayChange>, nullptr, &BindText<&M::ParamVUMeterDisplay>},
    {"VUMeterSpeed", "FallOff", "VUMeter", "ms", 1, 1000, ctLogarithmic, 1000, 50, 1, 0.5f, 2, 1, 1000, 2,
     {kFloatStep, kIndex, kCategory}, &BindChange<&M::ParamVUSpeedChange>, nullptr, nullptr},
    {"Highpass Frequency", "HP Freq", "Sidechain Filter", "Hz", 1, 20, ctLogarithmic, 20, 10, 1, 0.5f, 2, 1, 20,
     2, {kFloatStep, kIndex, kCategory}, &BindChange<&M::ParamHPFreqChange>, nullptr, nullptr},
    {"Highpass Order", "HP Ord.", "Sidechain Filter", "", 1, 4, ctLinear, 1, 1, 1, 0.5f, 2, 1, 4, 10,
     {kFloatStep, kIndex, kCategory}, &BindChange<&M::ParamHPOrderChange>, nullptr,
     &BindText<&M::ParamHPOrderDisplay>},
}};

}  // namespace

void TOmbrelDataModule::ApplyConfiguration() {
  SetEffectName("Ombrel Leveling Amplifier");
  SetProductName("Tarnwick Example");
  SetVendorName("Brannoch");
  SetVersion("1.0");
  SetUniqueID("OMBL");
  SetPlugCategory(vpcEffect);
  SetFlags({effFlagsHasEditor, effFlagsCanMono, effFlagsCanReplacing, effFlagsCanDoubleReplacing});
  SetSampleRate(44100);
  FEffect.IORatio = 1.0f;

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
  OnEditIdle = TNotifyEvent::Bind<&M::VSTModuleEditIdle>(this);
}

void TOmbrelDataModule::DeclareParameter(const TOmbrelParameter& p) {
  TCustomVstParameterProperty& Property = ParameterProperties().Add();
  Property.SetDisplayName(p.DisplayName);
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
}

const std::array<float, 12>& TOmbrelDataModule::OpeningValues() {
  static const std::array<float, 12> Values = [] {
    std::array<float, 12> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = kOmbrelParameters[i].OpenValue;
    return v;
  }();
  return Values;
}
