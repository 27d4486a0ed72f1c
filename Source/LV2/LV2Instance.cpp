#include "LV2Instance.h"

#include <algorithm>

#include "LV2Options.h"
#include "LV2PortValue.h"

TLV2Instance::TLV2Instance(double SampleRate, const LV2_Feature* const* Features)
    : FDriver(PluginDescription()),
      FLayout(FDriver),
      FControls(FLayout.ControlCount()),
      FApplied(FLayout.ControlCount()),
      FMeters(FLayout.MeterCount()) {
  FDriver.SetSampleRate(SampleRate);
  FDriver.SetMaxBlockSize(HostBlockLength(Features).value_or(kDefaultBlockLength));
  for (std::size_t i = 0; i < FApplied.size(); ++i) FApplied[i] = FDriver.ParameterValue(static_cast<int>(i));
}

void TLV2Instance::ConnectPort(std::uint32_t Port, void* Data) {
  auto* Samples = static_cast<float*>(Data);
  if (FLayout.IsControl(Port)) {
    FControls[Port] = Samples;
  } else if (FLayout.IsAudio(Port)) {
    const TLV2AudioPort& Audio = kAudioPorts[Port - FLayout.FirstAudioPort()];
    (Audio.Input ? FInputs : FOutputs)[static_cast<std::size_t>(Audio.Channel)] = Samples;
  } else if (FLayout.IsMeter(Port)) {
    FMeters[Port - FLayout.FirstMeterPort()] = Samples;
  }
}

bool TLV2Instance::AllPortsConnected() const {
  const auto Connected = [](const auto& Ports) {
    return std::all_of(Ports.begin(), Ports.end(), [](const auto* Port) { return Port != nullptr; });
  };
  return Connected(FControls) && Connected(FInputs) && Connected(FOutputs) && Connected(FMeters);
}

void TLV2Instance::Run(std::uint32_t SampleCount) {
  if (!AllPortsConnected()) return;
  ApplyControlChanges();
  if (SampleCount > 0) FDriver.Process(FInputs.data(), FOutputs.data(), static_cast<TVstInt32>(SampleCount));
  PublishMeters();
}

// Parameter changes run outside the denormal guard, as a host's setParameter does.
void TLV2Instance::ApplyControlChanges() {
  for (std::size_t i = 0; i < FControls.size(); ++i) {
    const int Parameter = static_cast<int>(i);
    const std::optional<float> Value = ParameterValueOfPort(FDriver.Parameter(Parameter), *FControls[i]);
    if (!Value || *Value == FApplied[i]) continue;
    FApplied[i] = *Value;
    FDriver.SetParameter(Parameter, *Value);
  }
}

void TLV2Instance::PublishMeters() {
  for (std::size_t i = 0; i < FMeters.size(); ++i) *FMeters[i] = FDriver.ReadMeter(i);
}
