#include "DSP/FloatFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <locale>

namespace {

char UserDecimalSeparator() {
  try {
    return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::exception&) {  // the environment names no valid locale
    return '.';
  }
}

// The significant digits (trailing zeros removed) and the decimal exponent of
// Value rounded to Digits significant digits: Value = 0.Mantissa * 10^Exponent.
struct TDecimal {
  std::string Mantissa;
  int Exponent = 0;
};

// std::to_chars writes "d.ddde+XX" whatever the process's C locale (hosts set theirs).
TDecimal ToDecimal(double Magnitude, int Digits) {
  char Buffer[64];
  const char* End = std::to_chars(Buffer, std::end(Buffer), Magnitude, std::chars_format::scientific, Digits - 1).ptr;
  TDecimal Result;
  const char* Text = Buffer;
  for (; *Text != 'e'; ++Text)
    if (*Text != '.') Result.Mantissa += *Text;
  const char* Exponent = Text[1] == '+' ? Text + 2 : Text + 1;
  std::from_chars(Exponent, End, Result.Exponent);
  Result.Exponent += 1;
  Result.Mantissa.erase(Result.Mantissa.find_last_not_of('0') + 1);
  return Result;
}

std::string FixedText(const TDecimal& D, char Separator) {
  if (D.Exponent <= 0) return std::string("0") + Separator + std::string(-D.Exponent, '0') + D.Mantissa;
  const size_t IntegerDigits = static_cast<size_t>(D.Exponent);
  if (D.Mantissa.size() <= IntegerDigits) return D.Mantissa + std::string(IntegerDigits - D.Mantissa.size(), '0');
  return D.Mantissa.substr(0, IntegerDigits) + Separator + D.Mantissa.substr(IntegerDigits);
}

std::string ScientificText(const TDecimal& D, char Separator) {
  std::string Text = D.Mantissa.substr(0, 1);
  if (D.Mantissa.size() > 1) Text += Separator + D.Mantissa.substr(1);
  return Text + 'E' + std::to_string(D.Exponent - 1);
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings Settings{UserDecimalSeparator()};
  return Settings;
}

std::string FloatToStringWithPrecision(double Value, int32_t Precision) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
  if (Value == 0) return "0";
  constexpr int DefaultDigits = 15, MaxDigits = 17;
  const int Digits = Precision < 0 ? DefaultDigits : std::clamp<int>(Precision, 1, MaxDigits);
  const TDecimal D = ToDecimal(std::fabs(Value), Digits);
  const char Separator = FormatSettings().DecimalSeparator;
  const bool Fixed = D.Exponent <= Digits && D.Exponent >= -4;
  const std::string Sign = Value < 0 ? "-" : "";
  return Sign + (Fixed ? FixedText(D, Separator) : ScientificText(D, Separator));
}
