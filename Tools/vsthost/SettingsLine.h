// A plug-in's settings as the --set arguments that give them again: every
// parameter, in its order, its value as the display shows it (with its label)
// where --set reads that back to the very same normalised value, else the
// normalised value itself ("@0.4375"). Shell-quoted, the line can be pasted
// into a render.
#pragma once

#include <string>
#include <vector>

#include "ParameterSetter.h"
#include "Plugin.h"

// Tries each value on the plug-in; every parameter is left as it was.
std::vector<TParameterAssignment> SettingsOf(const TPlugin& Plugin);

// --set 'Input=6.0 dB' --set 'Ratio=4.00:1' ...
std::string SetArguments(const std::vector<TParameterAssignment>& Settings);
