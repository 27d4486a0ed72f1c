// The host's bypass switch as the formats other than VST 2.4 want it (LV2's
// lv2:enabled, the bypass parameters of VST 3 and CLAP): click-free. A switch
// cross-fades linearly between the module's processing and its input over
// kFade_ms at the module's rate, then settles: bypassed, the outputs are the
// inputs bit for bit; processing, the module's own output bit for bit, through
// the caller's usual road.
//
// While bypassed the module keeps processing, into scratch buffers nobody
// hears, so that its detector follows the input: a fade-in then starts from
// the gain the module would have had all along, not from the one it held when
// the bypass began (which after a quiet passage would swell a loud one by up
// to the whole input gain). Its meters keep measuring meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "VST/ChannelBuffers.h"
#include "VST/DspVSTModule.h"

class TBypassCrossfade {
 public:
  static constexpr double kFade_ms = 10;

  // Module: opened and processing; its bound process events are taken as its
  // processing. Bypassed: the state the first block starts in.
  TBypassCrossfade(const TDspVSTModule& Module, bool Bypassed);

  // Any thread: the state the coming blocks fade to.
  void Request(bool Bypassed) { FRequested.store(Bypassed, std::memory_order_relaxed); }
  // While no block runs: the fade's length at SampleRate, and the first block
  // from now on starts in the state then requested, with no fade (a new start:
  // a switch set before it is no switch in the audio).
  void Restart(double SampleRate);

  // The audio thread, at a block's start: whether the block is the module's
  // processing alone (no fade under way, not bypassed), which the caller runs
  // on its usual road; any other block goes to Process. Settled in processing,
  // one predictable branch.
  bool ProcessesAlone() {
    const bool Bypassed = FRequested.load(std::memory_order_relaxed);
    if (FSettled & !Bypassed) [[likely]]
      return true;
    return Settle(Bypassed);
  }
  // In place (output channel c being input channel c) works.
  template <typename T>
  void Process(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames);

 private:
  // The module's processing runs on scratch buffers of this many frames, a block in pieces.
  static constexpr std::uint32_t kPieceFrames = 256;

  template <typename T>
  struct TPath {
    TProcessAudioEvent<T> Processing;
    TChannelBuffers<T> Wet;
    std::vector<const T*> Inputs;  // a piece's
  };
  template <typename T>
  TPath<T>& Path();
  // Frames Start ... Start + Frames - 1 of the outputs, from the inputs and the piece's processed frames.
  template <typename T>
  void MixPiece(const T* const* Inputs, const TChannelBuffers<T>& Wet, T* const* Outputs, std::uint32_t Start,
                std::uint32_t Frames);
  // A block's start outside the settled processing: takes Bypassed as the state to go to.
  bool Settle(bool Bypassed);
  // One frame further towards the requested state.
  void Step();

  const int FInputs, FOutputs;
  std::atomic<bool> FRequested;
  // Audio thread: whether a block ran since the restart, the state the fade
  // goes to, the fade's length and how far it is: 0 bypassed, FLength processing;
  // settled: started, in processing and at its end.
  bool FStarted = false;
  bool FSettled = false;
  bool FBypassed;
  std::uint32_t FLength = 1, FPosition = 0;
  TPath<float> FPath32;
  TPath<double> FPath64;
};
