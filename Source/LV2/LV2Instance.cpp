#include "LV2Instance.h"

#include <bit>
#include <cmath>
#include <limits>
#include <span>

#include "LV2Options.h"
#include "LV2PortValue.h"

namespace {

// Hosts show the meter ports 25 to 60 times a second; a refresh every 10 ms keeps ahead of the fastest.
constexpr double kMeterRefreshesPerSecond = 100;

// The frames that make up a refresh period at SampleRate, at least one; a rate that is not a positive finite
// number refreshes at every run.
std::uint32_t MeterRefreshFrames(double SampleRate) {
  const double Frames = std::ceil(SampleRate / kMeterRefreshesPerSecond);
  return Frames >= 1 && Frames <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(Frames) : 1;
}

}  // namespace

TLV2Instance::TLV2Instance(double SampleRate, const LV2_Feature* const* Features)
    : FDriver(PluginDescription()),
      FLayout(FDriver),
      FControls(FLayout.ControlCount()),
      FUnconnected(FLayout.PortCount()),
      FMeterRefreshFrames(MeterRefreshFrames(SampleRate)) {
  FDriver.SetSampleRate(SampleRate);
  FDriver.SetMaxBlockSize(HostBlockLength(Features).value_or(kDefaultBlockLength));
  for (std::size_t i = 0; i < FControls.size(); ++i) FControls[i].Applied = FDriver.ParameterValue(static_cast<int>(i));
  for (const TMeterDescription& Meter : FDriver.Meters()) {
    const double NoLevel = std::numeric_limits<double>::quiet_NaN();
    FMeters.push_back({nullptr, &Meter, std::bit_cast<std::uint64_t>(NoLevel), FDriver.MeterReading(Meter, NoLevel)});
  }
}

template <typename TSample>
void TLV2Instance::Connect(TSample*& Slot, void* Data) {
  if (!Slot && Data) --FUnconnected;
  if (Slot && !Data) ++FUnconnected;
  Slot = static_cast<TSample*>(Data);
}

void TLV2Instance::ConnectPort(std::uint32_t Port, void* Data) {
  if (FLayout.IsControl(Port)) {
    Connect(FControls[Port].Port, Data);
  } else if (FLayout.IsAudio(Port)) {
    const TLV2AudioPort& Audio = kAudioPorts[Port - FLayout.FirstAudioPort()];
    Connect((Audio.Input ? FInputs : FOutputs)[static_cast<std::size_t>(Audio.Channel)], Data);
  } else if (FLayout.IsMeter(Port)) {
    Connect(FMeters[Port - FLayout.FirstMeterPort()].Port, Data);
  }
}

void TLV2Instance::Run(std::uint32_t SampleCount) {
  if (FUnconnected > 0) return;
  ApplyControlChanges();
  if (SampleCount > 0) FDriver.Process(FInputs.data(), FOutputs.data(), static_cast<TVstInt32>(SampleCount));
  PublishMeters(SampleCount);
}

// Parameter changes run outside the denormal guard, as a host's setParameter does. A port that holds the bits
// it held at the last run maps to the value it mapped to then, which its parameter already received or refused.
// Unrolled: each control costs a load, a compare and a branch that holds from run to run.
void TLV2Instance::ApplyControlChanges() {
#pragma GCC unroll 4
  for (TControl& Control : FControls)
    if (std::bit_cast<std::uint32_t>(*Control.Port) != Control.Bits) [[unlikely]]
      ApplyControl(Control);
}

void TLV2Instance::ApplyControl(TControl& Control) {
  const float PortValue = *Control.Port;
  Control.Bits = std::bit_cast<std::uint32_t>(PortValue);
  const int Parameter = static_cast<int>(&Control - FControls.data());
  const std::optional<float> Value = ParameterValueOfPort(FDriver.Parameter(Parameter), PortValue);
  if (!Value || *Value == Control.Applied) return;
  Control.Applied = *Value;
  FDriver.SetParameter(Parameter, *Value);
}

void TLV2Instance::Activate() {
  FDriver.Activate();
  FFramesToRefresh = 0;
}

void TLV2Instance::PublishMeters(std::uint32_t SampleCount) {
  if (SampleCount >= FFramesToRefresh) {
    RefreshMeters();
    FFramesToRefresh = FMeterRefreshFrames;
  } else {
    FFramesToRefresh -= SampleCount;
  }
  for (const TMeter& Meter : FMeters) *Meter.Port = Meter.Reading;
}

void TLV2Instance::RefreshMeters() {
  for (TMeter& Meter : FMeters) {
    const double Level = FDriver.MeterLevel(*Meter.Description);
    const auto Bits = std::bit_cast<std::uint64_t>(Level);
    if (Bits != Meter.LevelBits) {
      Meter.LevelBits = Bits;
      Meter.Reading = TModuleDriver::MeterReading(*Meter.Description, Level);
    }
  }
}
