#include "StaticCurve.h"

#include "DSP/LevelingAmplifier.h"
#include "OmbrelDM.h"
#include "OmbrelParameters.h"
#include "VST/ModuleDriver.h"
#include "VST/PluginDescription.h"

std::vector<double> StaticCurve_dB(TCurveSetting Setting, const std::vector<double>& Levels_dB) {
  TModuleDriver Driver(PluginDescription());
  Driver.SetParameter(kParamRatio, Setting.Ratio);
  Driver.SetParameter(kParamKnee, Setting.Knee);
  // A copy, since the curve is no const operation; it holds every setting of the module's amplifier.
  TLevelingAmplifier Amplifier = *static_cast<const TOmbrelDataModule&>(Driver.Module()).Amplifier();
  std::vector<double> Output_dB;
  Output_dB.reserve(Levels_dB.size());
  for (double Level_dB : Levels_dB) Output_dB.push_back(Amplifier.CharacteristicCurve_dB(Level_dB));
  return Output_dB;
}
