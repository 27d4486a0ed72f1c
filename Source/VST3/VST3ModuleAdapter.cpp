#include "VST3ModuleAdapter.h"

#include <cmath>

namespace {

int StepCountOf(const TCustomVstParameterProperty& Property) {
  if (IsBypassSwitch(Property.Designation()) || Property.Flags().Contains(ppfParameterIsSwitch)) return 1;
  if (Property.Designation() == pdEnumeration) return static_cast<int>(Property.Highest() - Property.Lowest());
  return 0;
}

}  // namespace

TVST3ModuleAdapter::TVST3ModuleAdapter(TModuleEditListener& Listener) : FDriver(PluginDescription()) {
  FDriver.SetEditListener(&Listener);
}

void TVST3ModuleAdapter::Setup(double SampleRate, int MaxFrames) {
  FDriver.SetSampleRate(SampleRate);
  FDriver.SetMaxBlockSize(MaxFrames);
}

TVST3ParamDescription TVST3ModuleAdapter::Parameter(int Index) const {
  const TCustomVstParameterProperty& Property = FDriver.Parameter(Index);
  return {Property.DisplayName(),
          Property.ShortLabel(),
          Property.OnCustomParameterLabel ? std::string() : Property.Units(),
          StepCountOf(Property),
          Property.Parameter2VSTParameter(FDriver.DefaultValue(Index)),
          Property.Designation(),
          Property.CanBeAutomated()};
}

double TVST3ModuleAdapter::PlainOf(int Index, double Normalised) const {
  if (!IsParameter(Index)) return 0;
  return FDriver.Module().ParameterProperties().Items(Index).VSTParameter2Parameter(static_cast<float>(Normalised));
}

double TVST3ModuleAdapter::NormalisedOf(int Index, double Plain) const {
  if (!IsParameter(Index)) return 0;
  return FDriver.Parameter(Index).Parameter2VSTParameter(static_cast<float>(Plain));
}

std::optional<std::string> TVST3ModuleAdapter::ValueText(int Index, double Normalised) {
  if (!IsParameter(Index) || !std::isfinite(Normalised)) return std::nullopt;
  const std::optional<TParameterText> Text = FDriver.DisplayOf(Index, static_cast<float>(PlainOf(Index, Normalised)));
  if (!Text) return std::nullopt;
  return FDriver.Parameter(Index).OnCustomParameterLabel ? Text->Display + " " + Text->Label : Text->Display;
}
