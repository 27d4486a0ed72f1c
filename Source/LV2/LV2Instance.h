// One LV2 instance: the plug-in's module behind the ports, through the
// driver. Control inputs that changed since the last run reach the module as
// parameter changes at the start of the block, through the module's real-value
// storage (its change handlers, lock and follow-ups), the way a VST host's
// setParameter reaches it between blocks; then the module's 32-bit replacing
// process runs over the block and the meters are read back. Nothing here
// allocates once instantiated.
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
  void Activate() { FDriver.Activate(); }
  void Deactivate() { FDriver.Deactivate(); }
  // With any port unconnected nothing is read, processed or written.
  void Run(std::uint32_t SampleCount);

 private:
  // What the module is told when the host does not say; blocks of any length are processed.
  static constexpr int kDefaultBlockLength = 4096;

  bool AllPortsConnected() const;
  void ApplyControlChanges();
  void PublishMeters();

  TModuleDriver FDriver;
  TLV2PortLayout FLayout;
  std::vector<const float*> FControls;
  // The real value each parameter last received from its port.
  std::vector<float> FApplied;
  std::array<float*, 2> FInputs{}, FOutputs{};
  std::vector<float*> FMeters;
};
