#include "FixedGain.h"

#include "Host/HostError.h"
#include "ParameterSetter.h"

namespace {

std::optional<int> ParameterNamed(const TPlugin& Plugin, const char* Name) {
  try {
    return FindParameter(Plugin, Name);
  } catch (const EHostError&) {
    return std::nullopt;
  }
}

std::optional<double> Shown_dB(const TPlugin& Plugin, const char* Name) {
  const std::optional<int> Index = ParameterNamed(Plugin, Name);
  if (!Index || !DisplayMatches(Plugin.ParameterLabel(*Index), "", "dB")) return std::nullopt;
  return DisplayedNumber(Plugin, *Index);
}

bool ShowsDrySignal(const TPlugin& Plugin) {
  const std::optional<int> OnOff = ParameterNamed(Plugin, "On/Off"), Mix = ParameterNamed(Plugin, "Mix");
  if (OnOff && DisplayMatches(Plugin.ParameterDisplay(*OnOff), "", "Off")) return true;
  const std::optional<double> Wet = Mix ? DisplayedNumber(Plugin, *Mix) : std::nullopt;
  return Wet && *Wet < 100;
}

}  // namespace

std::optional<double> FixedGainOf(const TPlugin& Plugin) {
  const std::optional<double> Input = Shown_dB(Plugin, "Input"), Output = Shown_dB(Plugin, "Output");
  if (!Input || !Output || ShowsDrySignal(Plugin)) return std::nullopt;
  return *Input + *Output;
}
