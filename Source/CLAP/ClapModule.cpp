#include "ClapModule.h"

TClapModule::TClapModule(TModuleEditListener& Listener) : FDriver(PluginDescription()) {
  FDriver.SetEditListener(&Listener);
}

void TClapModule::Activate(double SampleRate, std::uint32_t MaxFrames) {
  FDriver.SetSampleRate(SampleRate);
  FDriver.SetMaxBlockSize(static_cast<TVstInt32>(MaxFrames));
  FDriver.Activate();
}

void TClapModule::Reset() {
  FDriver.Deactivate();
  FDriver.Activate();
}

TClapParamDescription TClapModule::Parameter(int Index) const {
  const TCustomVstParameterProperty& Property = FDriver.Parameter(Index);
  return {Property.DisplayName(), Property.Category(),         Property.Lowest(),
          Property.Highest(),     FDriver.DefaultValue(Index), Property.Designation()};
}

std::optional<std::string> TClapModule::ValueText(int Index, double Value) {
  const std::optional<TParameterText> Text = FDriver.DisplayOf(Index, static_cast<float>(Value));
  if (!Text) return std::nullopt;
  return Text->Label.empty() ? Text->Display : Text->Display + " " + Text->Label;
}
