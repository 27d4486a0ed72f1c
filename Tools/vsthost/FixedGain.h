// The gain a plug-in applies whatever the signal, as a leveling amplifier's
// "Input" and "Output" in dB: what is left of its gain is its gain reduction.
#pragma once

#include <optional>

#include "Plugin.h"

// The sum of the plug-in's "Input" and "Output" where both show a number in
// dB. None where it has no such pair, or where its gain does not part into a
// fixed gain and a reduction: switched off ("On/Off" shows "Off") or mixed
// with the dry signal ("Mix" below 100 %).
std::optional<double> FixedGainOf(const TPlugin& Plugin);
