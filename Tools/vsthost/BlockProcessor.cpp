#include "BlockProcessor.h"

#include <algorithm>

namespace {

constexpr int kMinChannels = 2;

}  // namespace

TBlockProcessor::TBlockProcessor(const TPlugin& Plugin, TPrecision Precision, int MaxFrames)
    : FPlugin(Plugin),
      FPrecision(Precision),
      FMaxFrames(MaxFrames),
      FInputs(std::max(Plugin->numInputs, kMinChannels)),
      FOutputs(std::max(Plugin->numOutputs, kMinChannels)) {
  Plugin.SetPrecision(Precision);
  if (Precision == TPrecision::Double)
    Allocate(F64);
  else
    Allocate(F32);
}

template <typename T>
void TBlockProcessor::Allocate(TBuffers<T>& Buffers) {
  Buffers.Inputs.assign(static_cast<std::size_t>(FInputs) * FMaxFrames, T(0));
  Buffers.Outputs.assign(static_cast<std::size_t>(FOutputs) * FMaxFrames, T(0));
  for (int C = 0; C < FInputs; ++C) Buffers.InputPointers.push_back(Buffers.Inputs.data() + C * FMaxFrames);
  for (int C = 0; C < FOutputs; ++C) Buffers.OutputPointers.push_back(Buffers.Outputs.data() + C * FMaxFrames);
}

void TBlockProcessor::Process(int Frames) {
  if (FPrecision == TPrecision::Double) {
    std::fill(F64.Outputs.begin(), F64.Outputs.end(), 0.0);
    FPlugin.Process(F64.InputPointers.data(), F64.OutputPointers.data(), Frames);
    return;
  }
  std::fill(F32.Outputs.begin(), F32.Outputs.end(), 0.0f);
  // A plug-in without the replacing entry accumulates into the cleared outputs.
  if (FPlugin->Process32Replacing)
    FPlugin.Process(F32.InputPointers.data(), F32.OutputPointers.data(), Frames);
  else
    FPlugin.ProcessAccumulating(F32.InputPointers.data(), F32.OutputPointers.data(), Frames);
}
