#include "Plugin.h"

#include <algorithm>

#include "Host/HostError.h"
#include "HostCallback.h"

TPlugin::TPlugin(const std::string& Path) : TLoadedEffect(Path, &HostCallback) {
  SetStream(HostStream().SampleRate, HostStream().BlockSize);
}

TPlugin::~TPlugin() {
  if (FStarted) StopProcessing();
}

int TPlugin::MainChannels() const { return std::min({Record()->numInputs, Record()->numOutputs, 2}); }

void TPlugin::SetStream(double SampleRate, int BlockSize) const {
  HostStream() = {SampleRate, BlockSize};
  SetSampleRate(static_cast<float>(SampleRate));
  SetBlockSize(BlockSize);
}

void TPlugin::SetPrecision(TPrecision Precision) const {
  if (Precision == TPrecision::Double && !(HasFlag(effFlagsCanDoubleReplacing) && Record()->Process64Replacing))
    throw EHostError(Path() + " does not process 64-bit audio; use --precision 32");
  if (Precision == TPrecision::Single && !Record()->Process32Replacing && !Record()->Process)
    throw EHostError(Path() + " has no 32-bit process entry");
  SetProcessPrecision(Precision == TPrecision::Double ? pp64 : pp32);
}

void TPlugin::StartProcessing() {
  Resume();
  StartProcess();
  FStarted = true;
}

void TPlugin::StopProcessing() {
  StopProcess();
  Suspend();
  FStarted = false;
}
