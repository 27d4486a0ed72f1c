#include "LV2Options.h"

#include <cstdint>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2_util.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

namespace {

std::optional<int> IntegerOption(const LV2_Options_Option* Options, LV2_URID Key, LV2_URID IntType) {
  for (const LV2_Options_Option* o = Options; o->key != 0 || o->value; ++o) {
    if (o->context != LV2_OPTIONS_INSTANCE || o->key != Key || o->type != IntType) continue;
    if (o->size != sizeof(std::int32_t) || !o->value) continue;
    std::int32_t Value;
    std::memcpy(&Value, o->value, sizeof(Value));
    if (Value > 0) return Value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> HostBlockLength(const LV2_Feature* const* Features) {
  const auto* Map = static_cast<const LV2_URID_Map*>(lv2_features_data(Features, LV2_URID__map));
  const auto* Options = static_cast<const LV2_Options_Option*>(lv2_features_data(Features, LV2_OPTIONS__options));
  if (!Map || !Map->map || !Options) return std::nullopt;
  const LV2_URID IntType = Map->map(Map->handle, LV2_ATOM__Int);
  for (const char* Key : {LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength})
    if (auto Length = IntegerOption(Options, Map->map(Map->handle, Key), IntType)) return Length;
  return std::nullopt;
}
