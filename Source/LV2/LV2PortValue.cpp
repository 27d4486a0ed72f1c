#include "LV2PortValue.h"

#include <algorithm>
#include <cmath>

namespace {

// "On/Off" processes below 0.5 (its change handler's test); these are its two values.
constexpr float kProcessing = 0.0f, kBypassed = 1.0f;

}  // namespace

std::optional<float> ParameterValueOfPort(TControlKind Kind, const TCustomVstParameterProperty& Property,
                                          float PortValue) {
  if (!std::isfinite(PortValue)) return std::nullopt;
  // lv2:enabled: above zero the plug-in processes, zero and below bypass it.
  if (Kind == TControlKind::Enabled) return PortValue > 0 ? kProcessing : kBypassed;
  return std::clamp(PortValue, PortMinimum(Kind, Property), PortMaximum(Kind, Property));
}

float PortValueOfParameter(TControlKind Kind, float Value) {
  if (Kind == TControlKind::Enabled) return Value < 0.5f ? 1.0f : 0.0f;
  return Value;
}

float PortMinimum(TControlKind Kind, const TCustomVstParameterProperty& Property) {
  return Kind == TControlKind::Enabled ? 0.0f : std::min(Property.Min(), Property.Max());
}

float PortMaximum(TControlKind Kind, const TCustomVstParameterProperty& Property) {
  return Kind == TControlKind::Enabled ? 1.0f : std::max(Property.Min(), Property.Max());
}
