// Sets a parameter by name from text a user writes on the command line.
//
//   Name=@0.25   the normalised value 0.25 (0 ... 1), as the host sends it;
//   Name=4       the value as the plug-in displays it ("4", "-6 dB", "RMS").
//
// A display value goes through effString2Parameter when the plug-in converts
// text and the result reads back as asked; otherwise the normalised range is
// scanned for a display that matches, and a number that falls between two
// scan points is found by bisection.
#pragma once

#include <optional>
#include <string>

#include "Plugin.h"

struct TParameterAssignment {
  std::string Name;
  std::string Value;
};

// Splits "Name=Value" at the first '='; throws EHostError when there is none.
TParameterAssignment ParseAssignment(const std::string& Text);

// The index of the parameter of that name (case and surrounding blanks
// ignored); throws EHostError for an unknown name.
int FindParameter(const TPlugin& Plugin, const std::string& Name);

// Throws EHostError when the parameter cannot take the value.
void ApplyAssignment(const TPlugin& Plugin, const TParameterAssignment& Assignment);

// The number the parameter's display shows (its label and a ratio's "1:"
// removed); none for a word.
std::optional<double> DisplayedNumber(const TPlugin& Plugin, int Index);

// Whether a display text (with its label) shows the wanted text: the same
// words, or the same number within the display's rounding.
bool DisplayMatches(const std::string& Display, const std::string& Label, const std::string& Wanted);
