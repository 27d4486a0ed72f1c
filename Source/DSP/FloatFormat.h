// Number-to-text conversion for display strings, with the process-wide decimal
// separator.
#pragma once

#include <cstdint>
#include <string>

struct TFormatSettings {
  char DecimalSeparator = '.';
};

// The process-wide format settings. On first use the decimal separator is read
// from the user's locale (the environment's), without changing the process's
// own locale; tests and callers may set it directly afterwards.
TFormatSettings& FormatSettings();

// General format: Precision significant digits (below 0: 15) with trailing
// zeros removed; fixed notation when the rounded value has at most Precision
// digits before the point and a magnitude of at least 0.00001, otherwise
// scientific ("1.5E20", "1E-7"). Infinities and NaN read "INF", "-INF", "NAN".
// The process's C locale plays no part: hosts set theirs.
std::string FloatToStringWithPrecision(double Value, int32_t Precision);
