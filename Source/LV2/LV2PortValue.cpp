#include "LV2PortValue.h"

#include <cmath>

namespace {

bool IsEnabledPort(const TCustomVstParameterProperty& Property) { return IsBypassSwitch(Property.Designation()); }

}  // namespace

std::optional<float> ParameterValueOfPort(const TCustomVstParameterProperty& Property, float PortValue) {
  if (!std::isfinite(PortValue)) return std::nullopt;
  if (!IsEnabledPort(Property)) return Property.InRange(PortValue);
  const float Processing = ProcessingValue(Property.Designation());
  return PortValue > 0 ? Processing : 1.0f - Processing;
}

float PortValueOfParameter(const TCustomVstParameterProperty& Property, float Value) {
  if (IsEnabledPort(Property)) return Processes(Property.Designation(), Value) ? 1.0f : 0.0f;
  return Value;
}

float PortMinimum(const TCustomVstParameterProperty& Property) {
  return IsEnabledPort(Property) ? 0.0f : Property.Lowest();
}

float PortMaximum(const TCustomVstParameterProperty& Property) {
  return IsEnabledPort(Property) ? 1.0f : Property.Highest();
}
