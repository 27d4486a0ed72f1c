// Between a control port's value and its parameter's real value. A port value
// outside the parameter's range is clamped into it; one that is not finite is
// refused, so the parameter keeps the value it has.
#pragma once

#include <optional>

#include "LV2Ports.h"
#include "VST/ParameterProperty.h"

std::optional<float> ParameterValueOfPort(TControlKind Kind, const TCustomVstParameterProperty& Property,
                                          float PortValue);

// The port value that stands for a real value: the default the description gives.
float PortValueOfParameter(TControlKind Kind, float Value);

// The port's range: the parameter's, or 0 to 1 for the enabled port.
float PortMinimum(TControlKind Kind, const TCustomVstParameterProperty& Property);
float PortMaximum(TControlKind Kind, const TCustomVstParameterProperty& Property);
