// Fast approximations. The gain computer's log2 and 2^x work on 32-bit floats
// with fixed polynomials, so that renders are bit-identical on every machine;
// with them the positive part, the rounding they share, the two ways of
// choosing between values the gain computer's loops use and a clamp on one.
//
// Fast approximations of tan, cos and log10 for the automatable filters, whose
// design and response may be recomputed at control rate while a parameter
// moves. Accuracy, checked against the library functions:
//   FastTangent: relative error below 1e-12 for |x| up to 1.57 (any x by
//                reduction modulo pi); the poles at odd multiples of pi/2
//                give large finite values.
//   FastCosine:  absolute error below 1e-12 for |x| up to 100 (reduction
//                modulo 2 pi; precision falls slowly with |x| beyond).
//   FastLog10:   absolute error below 1e-12 for every positive x;
//                0 gives -infinity, negative values and NaN give NaN.
#pragma once

#include <bit>
#include <cstdint>

double FastTangent(double X);
double FastCosine(double X);
double FastLog10(double X);

// How the gain computer chooses between two values it has computed. A plain
// select, which the compiler turns into a branch the processor predicts, is
// the shortest in a chain computed frame by frame. The compiler does not
// vectorise a loop with it, though: it moves arithmetic that may raise a flag
// (such as d - d below) into the select's arm and keeps that conditional. In
// loops over a block the choice is made on the bit patterns instead, which
// computes both values in every case. Both give the same bits.
struct TPlainSelect {
  template <typename T>
  static T Select(bool Condition, T IfTrue, T IfFalse) {
    return Condition ? IfTrue : IfFalse;
  }
};
struct TBitSelect {
  static float Select(bool Condition, float IfTrue, float IfFalse) {
    const uint32_t Mask = Condition ? ~0u : 0u;
    return std::bit_cast<float>((std::bit_cast<uint32_t>(IfTrue) & Mask) | (std::bit_cast<uint32_t>(IfFalse) & ~Mask));
  }
  static double Select(bool Condition, double IfTrue, double IfFalse) {
    const uint64_t Mask = Condition ? ~uint64_t{0} : 0;
    return std::bit_cast<double>((std::bit_cast<uint64_t>(IfTrue) & Mask) | (std::bit_cast<uint64_t>(IfFalse) & ~Mask));
  }
};

// Value limited to Low ... High (NaN stays NaN), by default chosen on the bit
// patterns so that the block loops that use it vectorise.
template <typename TChoice = TBitSelect>
inline double Clamp(double Value, double Low, double High) {
  const double AtLeastLow = TChoice::Select(Value < Low, Low, Value);
  return TChoice::Select(AtLeastLow > High, High, AtLeastLow);
}

// Positive part of Value rounded to a 32-bit float d: (|d| + d) / 2. That is d
// itself for d > 0 and d - d otherwise (+0, or NaN for -inf and NaN), exactly,
// also with denormals flushed; the select form keeps the per-frame dependency
// chains short.
template <typename TChoice = TPlainSelect>
inline float PositivePart(double Value) {
  const float d = static_cast<float>(Value);
  return TChoice::Select(d > 0.0f, d, d - d);
}

// log2 from the float's exponent and a quartic in its mantissa; 1 gives
// 1.49e-8, 2 gives exactly 1. Meaningful for positive finite values only, but
// defined for every bit pattern.
inline float FastLog2(float Value) {
  constexpr float P0 = -0.08213435113430023f, P1 = 0.6497324705123901f, P2 = -2.1341779232025146f,
                  P3 = 4.086421966552734f, P4 = -1.5198421478271484f;
  const uint32_t Bits = std::bit_cast<uint32_t>(Value);
  const double m = std::bit_cast<float>((Bits & 0x807FFFFFu) + 0x3F800000u);  // 1 <= m < 2
  const int e = static_cast<int>((Bits >> 23) & 0xFFu) - 128;                 // unbiased exponent - 1
  return static_cast<float>(e + ((((P0 * m + P1) * m + P2) * m + P3) * m + P4));
}

// Adding 1.5 * 2^23 to a float of magnitude up to 2^22 leaves no fraction
// bits: the sum is rounded to an integer exactly once, and that integer is
// the sum's bit pattern less the shift's.
constexpr float kRoundingShift = 12582912.0f;
constexpr uint32_t kRoundingShiftBits = 0x4B400000u;

// Value rounded to the nearest integer, ties to even, for |Value| <= 2^22: the
// result of std::nearbyint in the default rounding mode, without the library
// call and its save of the floating-point environment.
inline float RoundToEven(float Value) { return (Value + kRoundingShift) - kRoundingShift; }

// 2^Value from the exponent of the nearest integer and a cubic in the rest.
// Below -127 it gives 0 and above 128 infinity (the ends of the float's
// exponent range); NaN stays NaN (quiet). The nearest integer is read from
// the rounding sum's bits rather than converted, so that every input is
// defined and loops over it vectorise.
template <typename TChoice = TPlainSelect>
inline float FastPower2(float Value) {
  constexpr float Q0 = 0.6932926774024963f, Q1 = 0.24216297268867493f, Q2 = 0.05486688390374184f;
  const float Floored = TChoice::Select(Value < -127.0f, -127.0f, Value);
  const float y = TChoice::Select(Floored > 128.0f, 128.0f, Floored);
  const float Shifted = y + kRoundingShift;
  const float Rounded = Shifted - kRoundingShift;                            // RoundToEven(y)
  const uint32_t i = std::bit_cast<uint32_t>(Shifted) - kRoundingShiftBits;  // Rounded as an integer
  const double f = static_cast<float>(y - Rounded);                          // -0.5 <= f <= 0.5
  const double Power2i = std::bit_cast<float>((i + 127u) << 23);             // 0 and inf at the ends
  return static_cast<float>(Power2i * (f * (Q0 + f * (Q1 + f * Q2)) + 1));
}
