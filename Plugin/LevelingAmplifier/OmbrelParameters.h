// The indices of the module's parameters, in the order the host sees them.
#pragma once

// Parameter indices the handlers and the editor name.
enum TOmbrelParameterIndex : int {
  kParamOnOff = 0,
  kParamInput,
  kParamOutput,
  kParamAttack,
  kParamRelease,
  kParamRatio,
  kParamKnee,
  kParamMix,
  kParamVUMeterDisplay,
  kParamVUMeterSpeed,
  kParamHighpassFrequency,
  kParamHighpassOrder,
  kParamCount  // the number of parameters
};
