// The plug-in's channel buffers in one precision, and the call that processes
// a block through them. Buffers are zeroed, one per channel the plug-in
// declares (at least two each way, for plug-ins that read past their count).
#pragma once

#include <cstddef>
#include <vector>

#include "Plugin.h"

class TBlockProcessor {
 public:
  // Throws EHostError when the plug-in has no entry in that precision.
  TBlockProcessor(const TPlugin& Plugin, TPrecision Precision, int MaxFrames);

  int MaxFrames() const { return FMaxFrames; }
  // Inline: a render calls them for every sample.
  void SetInput(int Channel, int Frame, double Sample) {
    const std::size_t At = static_cast<std::size_t>(Channel) * FMaxFrames + Frame;
    if (FPrecision == TPrecision::Double)
      F64.Inputs[At] = Sample;
    else
      F32.Inputs[At] = static_cast<float>(Sample);
  }
  double Output(int Channel, int Frame) const {
    const std::size_t At = static_cast<std::size_t>(Channel) * FMaxFrames + Frame;
    return FPrecision == TPrecision::Double ? F64.Outputs[At] : F32.Outputs[At];
  }
  // Clears the outputs, then processes Frames (at most MaxFrames) frames.
  void Process(int Frames);

 private:
  template <typename T>
  struct TBuffers {
    std::vector<T> Inputs, Outputs;  // channel after channel, MaxFrames each
    std::vector<T*> InputPointers, OutputPointers;
  };
  template <typename T>
  void Allocate(TBuffers<T>& Buffers);

  const TPlugin& FPlugin;
  TPrecision FPrecision;
  int FMaxFrames, FInputs, FOutputs;
  TBuffers<float> F32;
  TBuffers<double> F64;
};
