// Conversions of the dispatcher's integer arguments (floats round with Core/Rounding.h).
#pragma once

#include <cstdint>

#include "VST/VSTEffect.h"

// The low 32 bits of a pointer-sized argument.
inline TVstInt32 Low32(TVstIntPtr Value) { return static_cast<TVstInt32>(static_cast<std::uint32_t>(Value)); }
