#include "RenderInstance.h"

namespace {

// The plug-in, opened at the stream's rate and block size with the settings applied.
const TPlugin& SetUp(TPlugin& Plugin, const TRenderSettings& Settings, double SampleRate) {
  Plugin.SetStream(SampleRate, Settings.BlockSize);
  for (const TParameterAssignment& Setting : Settings.Settings) ApplyAssignment(Plugin, Setting);
  return Plugin;
}

}  // namespace

TRenderInstance::TRenderInstance(const TRenderSettings& Settings, double SampleRate)
    : FPlugin(Settings.PluginPath),
      FProcessor(SetUp(FPlugin, Settings, SampleRate), Settings.Precision, Settings.BlockSize) {}
