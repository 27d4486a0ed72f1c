// The leveling amplifier's static curve as the plug-in sets it up: the output
// level for a steady detector level, for a ratio and a soft knee as a host
// sets them, from the amplifier of an opened plug-in module.
#pragma once

#include <vector>

// The two parameters that shape the curve, in the units a host shows.
struct TCurveSetting {
  float Ratio;  // "Ratio", 1 to 100 (10 is 10:1)
  float Knee;   // "Soft Knee", 0 to 10
};

// The output level in dB for each detector level in dB (the level after the
// input gain, of both channels summed), before the output gain.
std::vector<double> StaticCurve_dB(TCurveSetting Setting, const std::vector<double>& Levels_dB);
