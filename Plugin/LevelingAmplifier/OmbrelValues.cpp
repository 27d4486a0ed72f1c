#include "OmbrelValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DSP/FloatFormat.h"

namespace {
constexpr float kLog10E = 0.4342944819032518f;
constexpr float kLn10 = 2.302585092994046f;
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

std::string ValueText(double Value) {
  char Buffer[64];
  std::snprintf(Buffer, sizeof(Buffer), "%.2e", Value);
  std::snprintf(Buffer, sizeof(Buffer), "%.1f", std::strtod(Buffer, nullptr));
  std::string Text(Buffer);
  if (Text == "-0.0") Text.erase(0, 1);  // a small negative value rounds to plain zero
  for (char& c : Text)
    if (c == '.') c = FormatSettings().DecimalSeparator;
  return Text;
}
