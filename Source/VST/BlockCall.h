// The one road every block takes into a module, whichever format's host sent
// it: a block without frames, without channel arrays or with a channel
// missing among those the module's record counts is not processed; the
// module's handler runs with flush-to-zero set for the call (TDenormalGuard)
// and lets no exception through. The record entries and TModuleDriver call it.
#pragma once

#include "Core/DenormalGuard.h"
#include "VST/BasicVSTModule.h"

template <typename TSample>
using TBlockHandler = void (TBasicVSTModule::*)(TSample**, TSample**, TVstInt32);

// Every channel the module reads and writes, as its record counts them, has a buffer.
template <typename TSample>
bool HasEveryChannel(const TVSTEffect& Record, TSample* const* Inputs, TSample* const* Outputs) {
  for (TVstInt32 c = 0; c < Record.numInputs; ++c)
    if (!Inputs[c]) return false;
  for (TVstInt32 c = 0; c < Record.numOutputs; ++c)
    if (!Outputs[c]) return false;
  return true;
}

// FindModule gives the module, or null for none; it runs only for a block with
// frames and arrays. Block(Module) processes a block that passes the checks. Inline in each caller, so
// that a block reaches the module's handler without a call of its own.
template <typename TSample, typename TFindModule, typename TBlock>
[[gnu::always_inline]] inline void RunBlockWith(TFindModule FindModule, TSample** Inputs, TSample** Outputs,
                                                TVstInt32 SampleFrames, TBlock Block) noexcept {
  if (SampleFrames <= 0 || !Inputs || !Outputs) return;
  TDenormalGuard Denormals;
  try {
    TBasicVSTModule* Module = FindModule();
    if (Module && HasEveryChannel(*Module->Effect(), Inputs, Outputs)) Block(*Module);
  } catch (...) {
  }
}

// The same with the module's block handler.
template <typename TSample, typename TFindModule>
[[gnu::always_inline]] inline void RunBlock(TFindModule FindModule, TBlockHandler<TSample> Handler, TSample** Inputs,
                                            TSample** Outputs, TVstInt32 SampleFrames) noexcept {
  RunBlockWith(FindModule, Inputs, Outputs, SampleFrames,
               [&](TBasicVSTModule& Module) { (Module.*Handler)(Inputs, Outputs, SampleFrames); });
}
