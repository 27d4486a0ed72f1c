// Conversions of the dispatcher's integer and float arguments.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "VST/VSTEffect.h"

// The low 32 bits of a pointer-sized argument.
inline TVstInt32 Low32(TVstIntPtr Value) { return static_cast<TVstInt32>(static_cast<std::uint32_t>(Value)); }

// Rounds to the nearest integer (ties to even); NaN gives 0, the rest saturates.
inline TVstInt32 RoundToInt32(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  if (r >= static_cast<double>(std::numeric_limits<TVstInt32>::max())) return std::numeric_limits<TVstInt32>::max();
  if (r <= static_cast<double>(std::numeric_limits<TVstInt32>::min())) return std::numeric_limits<TVstInt32>::min();
  return static_cast<TVstInt32>(r);
}
