// The plug-in's LV2 ports: one control input per parameter (port i is
// parameter i), the stereo audio ports, and the meter read-outs as control
// outputs. The Turtle description, the instance and the UI read this table,
// so port indices, symbols and meter ranges are declared once. Symbols are what
// hosts store in sessions and presets: they never change.
#pragma once

#include <array>
#include <cstdint>

#include "OmbrelDM.h"
#include "OmbrelParameters.h"

inline constexpr const char* kLV2PluginURI = "urn:ombrel:leveling-amplifier";
// The plug-in's editor as an X11 UI in the same library.
inline constexpr const char* kLV2UIURI = "urn:ombrel:leveling-amplifier#ui";

// How a control port's value relates to its parameter's real value.
enum class TControlKind {
  Plain,        // the real value itself
  Enabled,      // the host's bypass: port 1 (enabled) is "On/Off" 0 (processing), port 0 is "On/Off" 1
  Enumeration,  // the real value, an integer with a named scale point per value
};

struct TLV2ControlPort {
  const char* Symbol;
  int Parameter;
  TControlKind Kind;
};

struct TLV2AudioPort {
  const char* Symbol;
  const char* Name;
  bool Input;
  int Channel;
};

// A meter read-out in dB, written after every run and held within its range
// (silence reads as the minimum, not minus infinity). The instance reads the
// level from its module; the editor's module is shown it.
struct TLV2MeterPort {
  const char* Symbol;
  const char* Name;
  float Minimum, Maximum;
  double (TOmbrelDataModule::*Read)() const;
  void (TOmbrelDataModule::*Show)(double Level_dB);
};

inline constexpr std::array<TLV2ControlPort, 12> kControlPorts = {{
    {"enabled", kParamOnOff, TControlKind::Enabled},
    {"input_gain", kParamInput, TControlKind::Plain},
    {"output_gain", kParamOutput, TControlKind::Plain},
    {"attack", kParamAttack, TControlKind::Plain},
    {"release", kParamRelease, TControlKind::Plain},
    {"ratio", kParamRatio, TControlKind::Plain},
    {"knee", kParamKnee, TControlKind::Plain},
    {"mix", kParamMix, TControlKind::Plain},
    {"meter_display", kParamVUMeterDisplay, TControlKind::Enumeration},
    {"meter_speed", kParamVUMeterSpeed, TControlKind::Plain},
    {"hp_frequency", kParamHighpassFrequency, TControlKind::Plain},
    {"hp_order", kParamHighpassOrder, TControlKind::Enumeration},
}};

inline constexpr std::array<TLV2AudioPort, 4> kAudioPorts = {{
    {"in_l", "Left In", true, 0},
    {"in_r", "Right In", true, 1},
    {"out_l", "Left Out", false, 0},
    {"out_r", "Right Out", false, 1},
}};

inline constexpr std::array<TLV2MeterPort, 3> kMeterPorts = {{
    {"level_in", "Input Level", -120, 24, &TOmbrelDataModule::InLevel_dB, &TOmbrelDataModule::SetInLevel_dB},
    {"gain_reduction", "Gain Reduction", -120, 0, &TOmbrelDataModule::GRReduction_dB,
     &TOmbrelDataModule::SetGRReduction_dB},
    {"level_out", "Output Level", -120, 24, &TOmbrelDataModule::OutLevel_dB, &TOmbrelDataModule::SetOutLevel_dB},
}};

inline constexpr std::uint32_t kFirstAudioPort = kControlPorts.size();
inline constexpr std::uint32_t kFirstMeterPort = kFirstAudioPort + kAudioPorts.size();
inline constexpr std::uint32_t kPortCount = kFirstMeterPort + kMeterPorts.size();

constexpr bool ControlPortsFollowParameters() {
  for (std::size_t i = 0; i < kControlPorts.size(); ++i)
    if (kControlPorts[i].Parameter != static_cast<int>(i)) return false;
  return true;
}
static_assert(ControlPortsFollowParameters(), "control port i must be parameter i");
