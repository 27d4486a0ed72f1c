// The plug-in's LV2 ports, by index: control input i is parameter i, then the
// stereo audio ports, then the plug-in's meters as control outputs in dB.
// Hosts store port indices and symbols in their sessions, so no port ever
// moves: a port added later goes after all of these (the parameter table's
// rule). Derived from the driver's module and the plug-in's meter list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "VST/ModuleDriver.h"

// Channel 0 is the left of a stereo pair, 1 the right.
struct TLV2AudioPort {
  const char* Symbol;
  const char* Name;
  bool Input;
  int Channel;
  const char* Comment;
};

inline constexpr std::array<TLV2AudioPort, 4> kAudioPorts = {{
    {"in_l", "Left In", true, 0, "The left channel of the stereo input."},
    {"in_r", "Right In", true, 1, "The right channel of the stereo input."},
    {"out_l", "Left Out", false, 0, "The left channel of the stereo output."},
    {"out_r", "Right Out", false, 1, "The right channel of the stereo output."},
}};

class TLV2PortLayout {
 public:
  explicit TLV2PortLayout(const TModuleDriver& Driver)
      : FControls(static_cast<std::uint32_t>(Driver.ParameterCount())),
        FMeters(static_cast<std::uint32_t>(Driver.Meters().size())) {}

  std::uint32_t ControlCount() const { return FControls; }
  std::uint32_t MeterCount() const { return FMeters; }
  std::uint32_t FirstAudioPort() const { return FControls; }
  std::uint32_t FirstMeterPort() const { return FControls + static_cast<std::uint32_t>(kAudioPorts.size()); }
  std::uint32_t PortCount() const { return FirstMeterPort() + FMeters; }

  bool IsControl(std::uint32_t Port) const { return Port < FirstAudioPort(); }
  bool IsAudio(std::uint32_t Port) const { return Port >= FirstAudioPort() && Port < FirstMeterPort(); }
  bool IsMeter(std::uint32_t Port) const { return Port >= FirstMeterPort() && Port < PortCount(); }

 private:
  std::uint32_t FControls, FMeters;
};

// The symbol of any port of Driver's plug-in; empty for an index past the last.
std::string PortSymbol(const TModuleDriver& Driver, std::uint32_t Port);
