// A sweep of input levels from -120 to +120 dBFS, as a floating-point bus may
// carry them, and the check a leveler's output over it must pass: every sample
// finite and with its input's sign, and the settled output growing with the
// level. Each level is held for a stretch of a square wave at half the sample
// rate, which the detector's high-pass lets through.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace LevelSweep {

constexpr int kFirst_dB = -120, kLast_dB = 120;
constexpr int kFramesPerLevel = 512;  // the detector settles within each level
constexpr int kFrames = (kLast_dB - kFirst_dB + 1) * kFramesPerLevel;

inline double Level_dB(int Frame) { return kFirst_dB + Frame / kFramesPerLevel; }

template <typename T>
std::vector<T> Signal() {
  std::vector<T> Result(kFrames);
  for (int i = 0; i < kFrames; ++i) Result[i] = static_cast<T>((i % 2 ? -1 : 1) * std::pow(10.0, Level_dB(i) / 20));
  return Result;
}

// The first fault of an output channel for the input Signal<T>(), or "" when it has none.
template <typename T>
std::string Fault(const std::vector<T>& Output) {
  const std::vector<T> In = Signal<T>();
  std::ostringstream Text;
  for (int i = 0; i < kFrames; ++i) {
    const bool Settled = i % kFramesPerLevel == kFramesPerLevel - 1;
    if (!std::isfinite(Output[i]) || Output[i] == 0 || std::signbit(Output[i]) != std::signbit(In[i]))
      Text << "input " << In[i] << " gave " << Output[i];
    else if (Settled && i > kFramesPerLevel && std::fabs(Output[i]) <= std::fabs(Output[i - kFramesPerLevel]))
      Text << "settled output " << Output[i] << " at " << Level_dB(i) << " dBFS, not above "
           << Output[i - kFramesPerLevel] << " one dB lower";
    if (!Text.str().empty()) return Text.str() + " (frame " + std::to_string(i) + ")";
  }
  return "";
}

}  // namespace LevelSweep
