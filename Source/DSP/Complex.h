// The complex value and trigonometric helpers the filters' response and
// coefficient computations share.
#pragma once

#include <cmath>

struct TComplex64 {
  double Re = 0;
  double Im = 0;
};

// Sine and cosine of one angle (radians).
inline void GetSinCos(double Angle, double& Sin, double& Cos) {
  Sin = std::sin(Angle);
  Cos = std::cos(Angle);
}

// (cos Angle, sin Angle): e^(j Angle).
inline TComplex64 ComplexFromAngle(double Angle) {
  TComplex64 Result;
  GetSinCos(Angle, Result.Im, Result.Re);
  return Result;
}

// A := A * B^2, with B^2 formed as (Re^2 - Im^2) + j 2 Re Im.
inline void ComplexMultiply2(TComplex64& A, const TComplex64& B) {
  const double SquareRe = B.Re * B.Re - B.Im * B.Im;
  const double SquareIm = 2 * B.Re * B.Im;
  const double Re = A.Re * SquareRe - A.Im * SquareIm;
  A.Im = A.Re * SquareIm + A.Im * SquareRe;
  A.Re = Re;
}

// Four-quadrant phase in radians.
inline double ComplexArgument(double Re, double Im) { return std::atan2(Im, Re); }
