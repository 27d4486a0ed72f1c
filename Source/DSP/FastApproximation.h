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

double FastTangent(double X);
double FastCosine(double X);
double FastLog10(double X);
