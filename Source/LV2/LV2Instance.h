// One LV2 instance: the plug-in's module behind the ports, through the
// driver. Control inputs that changed since the last run reach the module as
// parameter changes at the start of the block, through the module's real-value
// storage (its change handlers, lock and follow-ups), the way a VST host's
// setParameter reaches it between blocks; then the module's 32-bit replacing
// process runs over the block and the meters are written. Nothing here
// allocates once instantiated.
//
// So that a run costs little beyond the module's process, a control port is
// converted only when its bits differ from those it held at the last run, and
// the unconnected ports are counted as the host connects them. The meter
// ports are for the eye, and hosts show them 25 to 60 times a second: their
// readings are refreshed at the first run after instantiation or activation,
// then once at least 10 ms of audio have passed since the last refresh (every
// run for blocks that long), a meter converted to dB only when its level's
// bits differ from the last refresh's. Every run writes the held readings to
// the ports all the same.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <lv2/core/lv2.h>

#include "LV2PortLayout.h"

class TLV2Instance {
 public:
  // The module opens at the framework's rate, then takes the host's, as after effOpen.
  TLV2Instance(double SampleRate, const LV2_Feature* const* Features);

  void ConnectPort(std::uint32_t Port, void* Data);
  // Clears the module's history; the next run refreshes the meters.
  void Activate();
  void Deactivate() { FDriver.Deactivate(); }
  // With any port unconnected nothing is read, processed or written.
  void Run(std::uint32_t SampleCount);

 private:
  // What the module is told when the host does not say; blocks of any length are processed.
  static constexpr int kDefaultBlockLength = 4096;

  // A control input: its port, the bits it held at the last run, and the real value its parameter last
  // received from it. The bits start as a NaN's, which the parameter refuses anyway.
  struct TControl {
    const float* Port = nullptr;
    std::uint32_t Bits = kRefusedBits;
    float Applied = 0;
  };
  static constexpr std::uint32_t kRefusedBits = 0x7fc00000;
  // A meter output: its port, its meter, the bits of the level it read at the last refresh, and that level's reading.
  struct TMeter {
    float* Port = nullptr;
    const TMeterDescription* Description;
    std::uint64_t LevelBits;
    float Reading;
  };

  // Points Slot at Data, keeping count of the ports that are unconnected.
  template <typename TSample>
  void Connect(TSample*& Slot, void* Data);
  void ApplyControlChanges();
  // Out of the runs' way: a change is rare beside the runs that see none.
  [[gnu::cold]] void ApplyControl(TControl& Control);
  // Refreshes the readings when their time has come after SampleCount more frames, and writes them to the ports.
  void PublishMeters(std::uint32_t SampleCount);
  void RefreshMeters();

  TModuleDriver FDriver;
  TLV2PortLayout FLayout;
  std::vector<TControl> FControls;
  std::array<float*, 2> FInputs{}, FOutputs{};
  std::vector<TMeter> FMeters;
  std::uint32_t FUnconnected;
  // The frames of a refresh period at the host's rate, and those left of the current one: none at first.
  std::uint32_t FMeterRefreshFrames, FFramesToRefresh = 0;
};
