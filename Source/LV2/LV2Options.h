// What the host tells an instance about its blocks at instantiation: the
// largest block from the options feature (buf-size's maximum, else its nominal
// length), read through the host's URID map.
#pragma once

#include <optional>

#include <lv2/core/lv2.h>

// Empty when the host passes no map, no options or no usable length.
std::optional<int> HostBlockLength(const LV2_Feature* const* Features);
