// The plug-in's channel buffers in one precision, and the call that processes
// a block through them. Buffers are zeroed, one per channel the plug-in
// declares (at least two each way, for plug-ins that read past their count).
#pragma once

#include <vector>

#include "Plugin.h"

class TBlockProcessor {
 public:
  // Throws EHostError when the plug-in has no entry in that precision.
  TBlockProcessor(const TPlugin& Plugin, TPrecision Precision, int MaxFrames);

  int MaxFrames() const { return FMaxFrames; }
  void SetInput(int Channel, int Frame, double Sample);
  double Output(int Channel, int Frame) const;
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
