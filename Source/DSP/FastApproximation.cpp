#include "DSP/FastApproximation.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi, HalfPi = Pi / 2, QuarterPi = Pi / 4;

// tan on [-pi/4, pi/4]: the [7/6] Pade approximant from the continued fraction.
double TangentCore(double X) {
  const double X2 = X * X;
  const double Numerator = X * (135135 - X2 * (17325 - X2 * (378 - X2)));
  const double Denominator = 135135 - X2 * (62370 - X2 * (3150 - X2 * 28));
  return Numerator / Denominator;
}

// cos on [0, pi/2]: Taylor series to x^16 in Horner form.
double CosineCore(double X) {
  const double X2 = X * X;
  double Sum = 1;
  for (int n = 16; n >= 2; n -= 2) Sum = 1 - X2 * (1.0 / (n * (n - 1))) * Sum;
  return Sum;
}

}  // namespace

double FastTangent(double X) {
  const double R = X - Pi * std::nearbyint(X / Pi);  // -pi/2 <= R <= pi/2
  if (std::fabs(R) <= QuarterPi) return TangentCore(R);
  return std::copysign(1.0, R) / TangentCore(HalfPi - std::fabs(R));  // tan r = cot(pi/2 - r)
}

double FastCosine(double X) {
  const double R = std::fabs(X - 2 * Pi * std::nearbyint(X / (2 * Pi)));  // 0 <= R <= pi
  return R <= HalfPi ? CosineCore(R) : -CosineCore(Pi - R);
}

double FastLog10(double X) {
  if (!(X > 0)) return X == 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(X)) return X;
  int Exponent;
  double M = std::frexp(X, &Exponent);  // 0.5 <= M < 1, exact
  if (M < std::numbers::sqrt2 / 2) {
    M *= 2;
    --Exponent;
  }
  // ln M = 2 atanh(S) with |S| <= 0.172, odd series to S^13.
  const double S = (M - 1) / (M + 1), S2 = S * S;
  double Series = 0;
  for (int n = 13; n >= 1; n -= 2) Series = 1.0 / n + S2 * Series;
  const double LnM = 2 * S * Series;
  return (LnM + Exponent * std::numbers::ln2) * std::numbers::log10e;
}
