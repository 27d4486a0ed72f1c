// Conversions between linear amplitude (1.0 = full scale) and amplitude decibels.
#pragma once

// 20 * log10(Value); 0 gives -infinity and a negative value NaN, without an error.
double LinearToDecibel(double Value);

// 10^(Value / 20); -1000 dB and below (and NaN) give exactly 0, never a denormal.
double DecibelToLinear(double Value);
