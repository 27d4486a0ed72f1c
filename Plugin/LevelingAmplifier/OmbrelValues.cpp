#include "OmbrelValues.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "DSP/FloatFormat.h"

namespace {
constexpr float kLog10E = 0.4342944819032518f;
constexpr float kLn10 = 2.302585092994046f;
// Sign, the integer digits of the largest double, point and one decimal.
constexpr int kFixedTextCapacity = std::numeric_limits<double>::max_exponent10 + 4;
}  // namespace

float Log10F(float Value) { return std::log(Value) * kLog10E; }

float Pow10F(float Value) {
  if (Value == 0) return 1;
  if (Value == std::trunc(Value) && std::fabs(Value) <= 38) {
    double Power = 1;
    for (int i = 0; i < std::fabs(Value); ++i) Power *= 10;
    return static_cast<float>(Value > 0 ? Power : 1 / Power);
  }
  return std::exp(Value * kLn10);
}

// std::to_chars and std::from_chars use a point whatever the process's C locale (hosts set theirs).
std::string ValueText(double Value) {
  char Buffer[kFixedTextCapacity];
  char* End = std::to_chars(Buffer, std::end(Buffer), Value, std::chars_format::scientific, 2).ptr;
  double Rounded = Value;
  std::from_chars(Buffer, End, Rounded);
  End = std::to_chars(Buffer, std::end(Buffer), Rounded, std::chars_format::fixed, 1).ptr;
  std::string Text(Buffer, End);
  if (Text == "-0.0") Text.erase(0, 1);  // a small negative value rounds to plain zero
  for (char& c : Text)
    if (c == '.') c = FormatSettings().DecimalSeparator;
  return Text;
}
