#include "VST/ParameterTextParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

struct TMultiplier {
  std::string_view Letter;
  double Factor;
};

// In this order; the first whose first occurrence lies after the number decides.
constexpr TMultiplier kMultipliers[] = {{"k", 1000.0}, {"K", 1024.0},          {"G", 1048576.0},
                                        {"m", 0.001},  {"\xC2\xB5", 0.000001}, {"c", 0.01}};

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trimmed(const std::string& Text) {
  size_t First = 0, Last = Text.size();
  while (First < Last && IsBlank(Text[First])) ++First;
  while (Last > First && IsBlank(Text[Last - 1])) --Last;
  return Text.substr(First, Last - First);
}

double MultiplierAfter(const std::string& s, size_t NumberEnd) {
  for (const TMultiplier& m : kMultipliers) {
    const size_t At = s.find(m.Letter);
    if (At != std::string::npos && At >= NumberEnd) return m.Factor;
  }
  return 1.0;
}

// A whole number text with an optional sign, DecimalSeparator as its only decimal point.
std::optional<double> ReadNumber(std::string Number, char DecimalSeparator) {
  const bool Negative = !Number.empty() && Number[0] == '-';
  if (!Number.empty() && (Number[0] == '-' || Number[0] == '+')) Number.erase(0, 1);
  for (char& c : Number) {
    if (c == DecimalSeparator)
      c = '.';
    else if (c == '.' || c == ',')
      return std::nullopt;
  }
  double Value = 0.0;
  const char* End = Number.data() + Number.size();
  const auto [Stop, Error] = std::from_chars(Number.data(), End, Value);
  if (Error != std::errc() || Stop != End) return std::nullopt;
  return Negative ? -Value : Value;
}

}  // namespace

std::optional<float> ParseParameterText(const std::string& Text, const std::string& Units, char DecimalSeparator) {
  std::string s = Trimmed(Text);
  if (!Units.empty()) {
    const size_t At = s.find(Units);
    if (At != std::string::npos) s.erase(At, Units.size());
  }
  const size_t i = s.find_first_of("+,-.0123456789");
  if (i == std::string::npos) return std::nullopt;
  size_t j = s.find_first_not_of(",.0123456789E", i + 1);
  if (j == std::string::npos) j = s.size();
  const std::optional<double> Number = ReadNumber(s.substr(i, j - i), DecimalSeparator);
  if (!Number) return std::nullopt;
  const double Value = *Number * MultiplierAfter(s, j);
  if (!(std::fabs(Value) <= std::numeric_limits<float>::max())) return std::nullopt;  // also NaN
  return static_cast<float>(Value);
}
