// Sets a parameter by name from text a user writes on the command line.
//
//   Name=@0.25   the normalised value 0.25 (0 ... 1), as the host sends it;
//   Name=4       the value as the plug-in displays it ("4", "-6 dB", "RMS"),
//                with or without a unit ("0.5ms", "500us", "80Hz") and, where
//                the display shows a ratio, as one ("4:1" and "1:4" are 4).
//
// A number goes through TDisplaySearch. A word, or a number with a unit of
// the plug-in's own, goes first through effString2Parameter, accepted when the
// plug-in converts the text and the value moved or the display reads as asked.
#pragma once

#include <optional>
#include <string>

#include "Plugin.h"

struct TParameterAssignment {
  std::string Name;
  std::string Value;
};

// Splits "Name=Value" at the first '='; throws EHostError when there is none,
// or when the value starts like a number but is none ("0,5", "0:1").
TParameterAssignment ParseAssignment(const std::string& Text);

// The index of the parameter of that name (case and surrounding blanks
// ignored); throws EHostError for an unknown name.
int FindParameter(const TPlugin& Plugin, const std::string& Name);

// Throws EHostError when the parameter cannot take the value.
void ApplyAssignment(const TPlugin& Plugin, const TParameterAssignment& Assignment);

// The number the parameter's display shows (in its label's unit; a ratio's
// "1:" removed); none for a word.
std::optional<double> DisplayedNumber(const TPlugin& Plugin, int Index);

// Whether a display text (with its label) shows the wanted text: the same
// words, or the same quantity within the display's rounding.
bool DisplayMatches(const std::string& Display, const std::string& Label, const std::string& Wanted);
