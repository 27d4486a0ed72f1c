// The library's LV2 entry: one plug-in descriptor whose functions forward to
// the instance and let no exception reach the host. The editor's UI
// descriptor is exported beside it (LV2UIEntry.cpp).
#include <lv2/core/lv2.h>

#include "LV2Instance.h"

namespace {

TLV2Instance& InstanceOf(LV2_Handle Handle) { return *static_cast<TLV2Instance*>(Handle); }

LV2_Handle Instantiate(const LV2_Descriptor*, double SampleRate, const char*, const LV2_Feature* const* Features) {
  try {
    return new TLV2Instance(SampleRate, Features);
  } catch (...) {
    return nullptr;
  }
}

void ConnectPort(LV2_Handle Handle, std::uint32_t Port, void* Data) { InstanceOf(Handle).ConnectPort(Port, Data); }

void Activate(LV2_Handle Handle) {
  try {
    InstanceOf(Handle).Activate();
  } catch (...) {
  }
}

void Run(LV2_Handle Handle, std::uint32_t SampleCount) {
  try {
    InstanceOf(Handle).Run(SampleCount);
  } catch (...) {
  }
}

void Deactivate(LV2_Handle Handle) {
  try {
    InstanceOf(Handle).Deactivate();
  } catch (...) {
  }
}

void Cleanup(LV2_Handle Handle) { delete &InstanceOf(Handle); }

// No extension is implemented: hosts get null for every one they ask for.
const void* ExtensionData(const char*) { return nullptr; }

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(std::uint32_t Index) {
  static const LV2_Descriptor Descriptor = {PluginDescription().PluginURI,
                                            &Instantiate,
                                            &ConnectPort,
                                            &Activate,
                                            &Run,
                                            &Deactivate,
                                            &Cleanup,
                                            &ExtensionData};
  return Index == 0 ? &Descriptor : nullptr;
}
