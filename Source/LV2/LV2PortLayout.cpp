#include "LV2PortLayout.h"

std::string PortSymbol(const TModuleDriver& Driver, std::uint32_t Port) {
  const TLV2PortLayout Layout(Driver);
  if (Layout.IsControl(Port)) return Driver.Parameter(static_cast<int>(Port)).Symbol();
  if (Layout.IsAudio(Port)) return kAudioPorts[Port - Layout.FirstAudioPort()].Symbol;
  if (Layout.IsMeter(Port)) return Driver.Meters()[Port - Layout.FirstMeterPort()].Symbol;
  return {};
}
