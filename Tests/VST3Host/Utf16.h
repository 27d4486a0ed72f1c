// The UTF-16 texts of the interface (names, titles, units) as UTF-8.
#pragma once

#include "VST3/VST3Interfaces.h"

#include <cstddef>
#include <string>

// Up to the first zero or Capacity code units; an unpaired surrogate reads as U+FFFD.
std::string Utf8(const Vst3::TChar16* Text, std::size_t Capacity);

template <std::size_t N>
std::string Utf8(const Vst3::TChar16 (&Text)[N]) {
  return Utf8(Text, N);
}
