#include "Plugin.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Host/HostError.h"
#include "HostCallback.h"

namespace {

// Plug-ins should write at most 64 bytes for any text; a buffer four times
// that size absorbs the careless ones, and reads stop at kTextLimit.
constexpr std::size_t kTextBuffer = 1024;
constexpr std::size_t kTextLimit = 256;

}  // namespace

TPlugin::TPlugin(const std::string& Path) : FLibrary(Path), FEffect(FLibrary.CreateEffect()) {
  Dispatch(effOpen);
  SetStream(HostStream().SampleRate, HostStream().BlockSize);
}

TPlugin::~TPlugin() {
  if (FResumed) Suspend();
  Dispatch(effClose);
}

TVstIntPtr TPlugin::Dispatch(TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) const {
  return FEffect.Dispatcher(&FEffect, Opcode, Index, Value, Ptr, Opt);
}

std::string TPlugin::Text(TVstInt32 Opcode, TVstInt32 Index) const {
  std::array<char, kTextBuffer> Buffer{};
  Dispatch(Opcode, Index, 0, Buffer.data());
  return std::string(Buffer.data(), strnlen(Buffer.data(), kTextLimit));
}

int TPlugin::MainChannels() const { return std::min({FEffect.numInputs, FEffect.numOutputs, 2}); }

float TPlugin::Parameter(int Index) const {
  return FEffect.GetParameter ? FEffect.GetParameter(&FEffect, Index) : 0.0f;
}

void TPlugin::SetParameter(int Index, float Value) const {
  if (FEffect.SetParameter) FEffect.SetParameter(&FEffect, Index, Value);
}

void TPlugin::SetStream(double SampleRate, int BlockSize) const {
  HostStream() = {SampleRate, BlockSize};
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(SampleRate));
  Dispatch(effSetBlockSize, 0, BlockSize);
}

void TPlugin::SetPrecision(TPrecision Precision) const {
  if (Precision == TPrecision::Double && !(HasFlag(effFlagsCanDoubleReplacing) && FEffect.Process64Replacing))
    throw EHostError(Path() + " does not process 64-bit audio; use --precision 32");
  if (Precision == TPrecision::Single && !FEffect.Process32Replacing && !FEffect.Process)
    throw EHostError(Path() + " has no 32-bit process entry");
  Dispatch(effSetProcessPrecision, 0, Precision == TPrecision::Double ? pp64 : pp32);
}

void TPlugin::Resume() {
  Dispatch(effMainsChanged, 0, 1);
  Dispatch(effStartProcess);
  FResumed = true;
}

void TPlugin::Suspend() {
  Dispatch(effStopProcess);
  Dispatch(effMainsChanged, 0, 0);
  FResumed = false;
}
