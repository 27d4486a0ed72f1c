#include "VST/BypassCrossfade.h"

#include <algorithm>
#include <cmath>
#include <utility>

TBypassCrossfade::TBypassCrossfade(const TDspVSTModule& Module, bool Bypassed)
    : FInputs(Module.numInputs()), FOutputs(Module.numOutputs()), FRequested(Bypassed), FBypassed(Bypassed) {
  FPath32.Processing = Module.OnProcess32Replacing();
  FPath64.Processing = Module.OnProcess64Replacing();
  FPath32.Wet.Reserve(FOutputs, kPieceFrames);
  FPath64.Wet.Reserve(FOutputs, kPieceFrames);
  FPath32.Inputs.resize(static_cast<std::size_t>(std::max(FInputs, 0)));
  FPath64.Inputs.resize(static_cast<std::size_t>(std::max(FInputs, 0)));
  Restart(Module.SampleRate());
}

void TBypassCrossfade::Restart(double SampleRate) {
  FLength = static_cast<std::uint32_t>(std::max(1.0, std::nearbyint(kFade_ms * 0.001 * std::fabs(SampleRate))));
  FStarted = false;
  FSettled = false;
}

bool TBypassCrossfade::Settle(bool Bypassed) {
  FBypassed = Bypassed;
  if (!std::exchange(FStarted, true)) FPosition = FBypassed ? 0 : FLength;
  FSettled = !FBypassed && FPosition == FLength;
  return FSettled;
}

template <>
TBypassCrossfade::TPath<float>& TBypassCrossfade::Path<float>() {
  return FPath32;
}
template <>
TBypassCrossfade::TPath<double>& TBypassCrossfade::Path<double>() {
  return FPath64;
}

void TBypassCrossfade::Step() {
  if (FBypassed && FPosition > 0) --FPosition;
  if (!FBypassed && FPosition < FLength) ++FPosition;
}

template <typename T>
void TBypassCrossfade::Process(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
  TPath<T>& Path = this->Path<T>();
  for (std::uint32_t Start = 0; Start < SampleFrames; Start += kPieceFrames) {
    const std::uint32_t Frames = std::min(kPieceFrames, SampleFrames - Start);
    for (std::size_t c = 0; c < Path.Inputs.size(); ++c) Path.Inputs[c] = Inputs[c] + Start;
    if (Path.Processing) Path.Processing(Path.Inputs.data(), Path.Wet.Data(), Frames);
    MixPiece(Inputs, Path.Wet, Outputs, Start, Frames);
  }
}

// Each frame's weight of the processed signal, Position / Length, computed in
// 64 bits; at either end the one signal alone, as it is.
template <typename T>
void TBypassCrossfade::MixPiece(const T* const* Inputs, const TChannelBuffers<T>& Wet, T* const* Outputs,
                                std::uint32_t Start, std::uint32_t Frames) {
  for (std::uint32_t i = 0; i < Frames; ++i) {
    Step();
    const double Weight = static_cast<double>(FPosition) / FLength;
    const std::uint32_t Frame = Start + i;
    for (int c = 0; c < FOutputs; ++c) {
      const T Dry = c < FInputs ? Inputs[c][Frame] : T(0);
      const T Processed = Wet.Channel(c)[i];
      if (FPosition == FLength)
        Outputs[c][Frame] = Processed;
      else if (FPosition == 0)
        Outputs[c][Frame] = Dry;
      else
        Outputs[c][Frame] = static_cast<T>(Weight * Processed + (1 - Weight) * Dry);
    }
  }
}

template void TBypassCrossfade::Process(const float* const*, float* const*, std::uint32_t);
template void TBypassCrossfade::Process(const double* const*, double* const*, std::uint32_t);
