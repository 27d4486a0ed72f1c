// Number routines the module and its editor share: the 32-bit logarithm and
// power of ten of the logarithmic dials (both sides compute bit-equal
// targets) and the format of the editor's value texts.
#pragma once

#include <string>

// log10 in 32-bit arithmetic: the natural logarithm times log10(e) as a float.
float Log10F(float Value);
// 10^Value in 32-bit arithmetic: exact for integral exponents, else exp(Value × ln 10).
float Pow10F(float Value);

// Rounded to three significant digits, then written with exactly one decimal
// and the user's decimal separator: -24.0, 0.0, 12.3, 100.0.
std::string ValueText(double Value);
