// The gain a target loudness moves: the plug-in's "Output" parameter when it
// has one that shows a number (in dB), otherwise a gain the host applies to
// what the plug-in gives, in double precision, before the file holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Plugin.h"

class TOutputGain {
 public:
  // Finds the plug-in's "Output" parameter.
  explicit TOutputGain(const TPlugin& Plugin);

  bool ByHost() const { return !FParameter; }

  // Sets the plug-in's Output to the value shown as Gain_dB with two
  // decimals, or the host's gain; throws EHostError when the Output cannot take it.
  void Set(double Gain_dB);
  // The Output's display, or the host's gain.
  double Gain_dB() const;
  // Applies the host's gain to the interleaved samples; nothing when the gain is the plug-in's.
  void Apply(double* Samples, std::int64_t Count) const;

 private:
  const TPlugin& FPlugin;
  std::optional<int> FParameter;
  double FHostGain_dB = 0, FHostFactor = 1;
};
