#include "LV2Instance.h"

#include <algorithm>
#include <cmath>

#include "Core/DenormalGuard.h"
#include "LV2Options.h"
#include "LV2PortValue.h"

TLV2Instance::TLV2Instance(double SampleRate, const LV2_Feature* const* Features) : FModule(OpenModule()) {
  FModule->HostCallSetSampleRate(0, 0, nullptr, static_cast<float>(SampleRate));
  FModule->HostCallSetBlockSize(0, HostBlockLength(Features).value_or(kDefaultBlockLength), nullptr, 0.0f);
  for (std::size_t i = 0; i < kControlPorts.size(); ++i)
    FApplied[i] = FModule->GetParameter(kControlPorts[i].Parameter);
}

void TLV2Instance::ConnectPort(std::uint32_t Port, void* Data) {
  auto* Samples = static_cast<float*>(Data);
  if (Port < kFirstAudioPort) {
    FControls[Port] = Samples;
  } else if (Port < kFirstMeterPort) {
    const TLV2AudioPort& Audio = kAudioPorts[Port - kFirstAudioPort];
    (Audio.Input ? FInputs : FOutputs)[static_cast<std::size_t>(Audio.Channel)] = Samples;
  } else if (Port < kPortCount) {
    FMeters[Port - kFirstMeterPort] = Samples;
  }
}

void TLV2Instance::Activate() { FModule->HostCallMainsChanged(0, 1, nullptr, 0.0f); }

void TLV2Instance::Deactivate() { FModule->HostCallMainsChanged(0, 0, nullptr, 0.0f); }

bool TLV2Instance::AllPortsConnected() const {
  const auto Connected = [](const auto& Ports) {
    return std::all_of(Ports.begin(), Ports.end(), [](const auto* Port) { return Port != nullptr; });
  };
  return Connected(FControls) && Connected(FInputs) && Connected(FOutputs) && Connected(FMeters);
}

void TLV2Instance::Run(std::uint32_t SampleCount) {
  if (!AllPortsConnected()) return;
  ApplyControlChanges();
  if (SampleCount > 0) Process(SampleCount);
  PublishMeters();
}

// Parameter changes run outside the denormal guard, as a host's setParameter does.
void TLV2Instance::ApplyControlChanges() {
  for (std::size_t i = 0; i < kControlPorts.size(); ++i) {
    const TLV2ControlPort& Port = kControlPorts[i];
    const TCustomVstParameterProperty& Property = FModule->ParameterProperties().Items(Port.Parameter);
    const std::optional<float> Value = ParameterValueOfPort(Port.Kind, Property, *FControls[i]);
    if (!Value || *Value == FApplied[i]) continue;
    FApplied[i] = *Value;
    FModule->StoreParameter(Port.Parameter, *Value);
  }
}

void TLV2Instance::Process(std::uint32_t SampleCount) {
  TDenormalGuard Denormals;
  FModule->HostCallProcess32Replacing(FInputs.data(), FOutputs.data(), static_cast<TVstInt32>(SampleCount));
}

void TLV2Instance::PublishMeters() {
  for (std::size_t i = 0; i < kMeterPorts.size(); ++i) {
    const TLV2MeterPort& Meter = kMeterPorts[i];
    const double Level = (FModule.get()->*Meter.Read)();
    *FMeters[i] =
        std::isnan(Level) ? Meter.Minimum : std::clamp(static_cast<float>(Level), Meter.Minimum, Meter.Maximum);
  }
}
