// Numbers with units as engineers write them and as plug-ins display them:
// "4", "-6dB", "0.5 ms", "500us", "0.08kHz", and a ratio "4:1" or "1:4".
//
// A number is read in the C locale whatever the process's locale is (a
// decimal point, never a comma). A known unit carries its scale to the base
// unit ("ms" is 0.001 s, "kHz" 1000 Hz); any other text after the number is
// a unit of its own, compared by its letters.
#pragma once

#include <optional>
#include <string>

struct TUnit {
  std::string Base;    // "s", "Hz", "dB", "%", an unknown unit's own text, or empty
  double Scale = 1.0;  // of one of this unit in the base unit
  std::string Text;    // as written; empty when none
  bool Known = false;  // one of the units above, not text of its own

  bool SameKind(const TUnit& Other) const;
};

// The unit a text names ("ms", "µs", "khz", "dB"); blanks around it ignored.
TUnit UnitNamed(const std::string& Text);

struct TQuantity {
  double Number = 0;  // in its unit; a ratio's larger side over its smaller
  TUnit Unit;
  bool Ratio = false;   // written as a:b
  double Rounding = 0;  // half a unit of the last digit written, in the unit
  double Base() const { return Number * Unit.Scale; }
  // Whether it reads as a value in the base unit: the same number, or within its rounding.
  bool Equals(double Base) const;
  bool Shows(double Base) const;
};

// The text as a quantity; none when it is a word ("RMS", "-inf"), which does
// not start like a number. Throws EHostError for a text that starts like a
// number but is none ("0,5", "0:1", "4:").
std::optional<TQuantity> ParseQuantity(const std::string& Text);

// A plug-in's display and label as a quantity: a comma may be the decimal
// separator, the label gives the unit unless the display already ends in it.
std::optional<TQuantity> DisplayedQuantity(const std::string& Display, const std::string& Label);

// "0.2 ms", "1:4", "-6 dB": the number in the unit, in at most six significant digits.
std::string QuantityText(double Base, const TUnit& Unit, bool Ratio);
