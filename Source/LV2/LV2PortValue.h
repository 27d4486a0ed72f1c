// Between a control port's value and its parameter's real value. A port value
// outside the parameter's range is clamped into it; one that is not finite is
// refused, so the parameter keeps the value it has. The port of the host's
// bypass switch is LV2's lv2:enabled: above 0 the plug-in processes.
#pragma once

#include <optional>

#include "VST/ParameterProperty.h"

std::optional<float> ParameterValueOfPort(const TCustomVstParameterProperty& Property, float PortValue);

// The port value that stands for a real value: the default the description gives.
float PortValueOfParameter(const TCustomVstParameterProperty& Property, float Value);

// The port's range: the parameter's, or 0 to 1 for the enabled port.
float PortMinimum(const TCustomVstParameterProperty& Property);
float PortMaximum(const TCustomVstParameterProperty& Property);
