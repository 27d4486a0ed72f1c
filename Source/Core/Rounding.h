// Rounding to an integer as every part of the system does it: to the nearest,
// ties to even (std::nearbyint in the default rounding mode); NaN gives 0 and
// values beyond the 32-bit range saturate.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t RoundToInt32(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}
