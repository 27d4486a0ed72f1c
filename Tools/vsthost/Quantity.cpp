#include "Quantity.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Host/HostError.h"
#include "UserText.h"

namespace {

struct TKnownUnit {
  const char* Text;
  const char* Base;
  double Scale;
};

// The micro sign in UTF-8, the Greek mu in UTF-8, and the Latin-1 byte some plug-ins send.
constexpr TKnownUnit kKnownUnits[] = {
    {"s", "s", 1},
    {"sec", "s", 1},
    {"ms", "s", 1e-3},
    {"us", "s", 1e-6},
    {"\xC2\xB5s", "s", 1e-6},
    {"\xCE\xBCs", "s", 1e-6},
    {"\xB5s", "s", 1e-6},
    {"Hz", "Hz", 1},
    {"kHz", "Hz", 1e3},
    {"dB", "dB", 1},
    {"%", "%", 1},
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Whether a number starts at At: a digit, or a point before one.
bool DigitsStart(const std::string& Text, std::size_t At) {
  return At < Text.size() && (IsDigit(Text[At]) || (Text[At] == '.' && At + 1 < Text.size() && IsDigit(Text[At + 1])));
}

bool NumberStarts(const std::string& Text) {
  return DigitsStart(Text, 0) || ((Text[0] == '+' || Text[0] == '-') && DigitsStart(Text, 1));
}

// Half a unit of the last digit a number text shows: "3.98" rounds by 0.005.
double RoundingOf(const std::string& Text) {
  const std::size_t Point = Text.find('.');
  std::size_t Decimals = 0;
  while (Point != std::string::npos && Point + 1 + Decimals < Text.size() && IsDigit(Text[Point + 1 + Decimals]))
    ++Decimals;
  const std::size_t Exponent = Text.find_first_of("eE");
  const double Scale = Exponent == std::string::npos ? 1.0 : std::pow(10.0, std::atof(Text.c_str() + Exponent + 1));
  return 0.5 * std::pow(10.0, -static_cast<double>(Decimals)) * Scale;
}

struct TNumber {
  double Value;
  double Rounding;
};

// The number at At, which a number starts; At moves past it.
TNumber ReadNumber(const std::string& Text, std::size_t& At) {
  const std::size_t First = At + (Text[At] == '+' ? 1 : 0);
  double Value = 0;
  const auto [End, Error] = std::from_chars(Text.data() + First, Text.data() + Text.size(), Value);
  if (Error != std::errc()) throw EHostError("\"" + Text + "\" is not a number");
  At = static_cast<std::size_t>(End - Text.data());
  return {Value, RoundingOf(Text.substr(First, At - First))};
}

// A ratio's second number after the colon at At (blanks around it allowed); a:b is the larger side over the smaller.
TNumber ReadRatio(const std::string& Text, const TNumber& First, std::size_t& At) {
  At = std::min(Text.find_first_not_of(' ', At + 1), Text.size());
  const std::string Refusal = "\"" + Text + "\" is not a ratio; write it as 4:1 or 1:4";
  if (!DigitsStart(Text, At)) throw EHostError(Refusal);
  const TNumber Second = ReadNumber(Text, At);
  if (!(First.Value > 0 && Second.Value > 0 && std::isfinite(First.Value) && std::isfinite(Second.Value)))
    throw EHostError(Refusal);
  return First.Value >= Second.Value ? TNumber{First.Value / Second.Value, First.Rounding}
                                     : TNumber{Second.Value / First.Value, Second.Rounding};
}

}  // namespace

bool TQuantity::Equals(double Base) const {
  return std::abs(Base / Unit.Scale - Number) <= 1e-9 * std::max(1.0, std::abs(Number));
}

bool TQuantity::Shows(double Base) const { return std::abs(Base / Unit.Scale - Number) <= Rounding * (1.0 + 1e-9); }

bool TUnit::SameKind(const TUnit& Other) const { return Base == Other.Base; }

TUnit UnitNamed(const std::string& Text) {
  const std::string Trimmed = Trim(Text);
  for (const TKnownUnit& Known : kKnownUnits)
    if (Lower(Trimmed) == Lower(Known.Text)) return {Known.Base, Known.Scale, Trimmed, true};
  return {Lower(Trimmed), 1.0, Trimmed, false};
}

std::optional<TQuantity> ParseQuantity(const std::string& Written) {
  const std::string Text = Trim(Written);
  if (Text.empty() || !NumberStarts(Text)) return std::nullopt;
  std::size_t At = 0;
  TNumber Number = ReadNumber(Text, At);
  const std::size_t Colon = Text.find_first_not_of(' ', At);
  const bool Ratio = Colon != std::string::npos && Text[Colon] == ':';
  if (Ratio) Number = ReadRatio(Text, Number, At = Colon);
  if (At < Text.size() && Text[At] == ',' && At + 1 < Text.size() && IsDigit(Text[At + 1]))
    throw EHostError("\"" + Text + "\" is not a number; write the decimal point as a point (0.5, not 0,5)");
  const std::string Rest = Trim(Text.substr(At));
  if (!Rest.empty() && std::string("0123456789.,:+-").find(Rest[0]) != std::string::npos)
    throw EHostError("\"" + Text + "\" is not a number");
  return TQuantity{Number.Value, UnitNamed(Rest), Ratio, Number.Rounding};
}

std::optional<TQuantity> DisplayedQuantity(const std::string& Display, const std::string& Label) {
  std::string Text = Trim(Display);
  if (Text.find('.') == std::string::npos) std::replace(Text.begin(), Text.end(), ',', '.');
  try {
    return ParseQuantity(WithoutLabel(Text, Label) + " " + Trim(Label));
  } catch (const EHostError&) {
    return std::nullopt;
  }
}

std::string QuantityText(double Base, const TUnit& Unit, bool Ratio) {
  char Number[32];
  const auto End = std::to_chars(Number, Number + sizeof Number, Base / Unit.Scale, std::chars_format::general, 6).ptr;
  const std::string Text = (Ratio ? "1:" : "") + std::string(Number, End);
  return Unit.Text.empty() ? Text : Text + " " + Unit.Text;
}
