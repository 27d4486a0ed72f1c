#include "DSP/LevelConversion.h"

#include <cmath>

double LinearToDecibel(double Value) {
  constexpr double Log10OfE = 0.4342944819032518;
  return 20 * (std::log(Value) * Log10OfE);
}

double DecibelToLinear(double Value) {
  constexpr double Ln10Over20 = 0.11512925464970228;
  return Value > -1000 ? std::exp(Value * Ln10Over20) : 0.0;
}
