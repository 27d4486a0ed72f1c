// A host's block with parameter changes inside it, run through the driver in
// pieces split at the changes' sample offsets: each change is applied between
// two pieces exactly as a VST 2.4 host's setParameter between two blocks, so a
// block with a change at frame k sounds as a block of k frames, the change,
// and a block of the rest. The formats that time changes within a block (VST 3,
// CLAP) share it. Nothing here allocates.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "VST/ModuleDriver.h"

// From frame Offset of its block on, parameter Index holds Value.
struct TParameterChange {
  TVstInt32 Offset;
  int Index;
  double Value;
};

// What a change's value is: the parameter's real value or its normalised one.
enum TChangeScale { csPlain, csNormalised };

inline void ApplyChange(TModuleDriver& Driver, const TParameterChange& Change, TChangeScale Scale) {
  if (Scale == csPlain)
    Driver.SetParameter(Change.Index, static_cast<float>(Change.Value));
  else
    Driver.SetNormalisedParameter(Change.Index, static_cast<float>(Change.Value));
}

// The channel arrays of a piece: each of the first Count channels from Offset on; a channel beyond
// kMaxPieceChannels stays null, so the driver refuses a module with more than that.
constexpr std::size_t kMaxPieceChannels = 8;
template <typename TSample>
std::array<TSample*, kMaxPieceChannels> PieceOf(TSample* const* Channels, TVstInt32 Count, TVstInt32 Offset) {
  std::array<TSample*, kMaxPieceChannels> Piece{};
  for (std::size_t c = 0; c < std::min<std::size_t>(static_cast<std::size_t>(Count), kMaxPieceChannels); ++c)
    Piece[c] = Channels[c] + Offset;
  return Piece;
}

// Runs Frames frames of Inputs into Outputs (as many channels each way as the
// module's record counts) in pieces, applying each change that Next gives
// (Next(Change) fills Change and answers true, or answers false when there is
// none left) at its offset. Next gives the changes in order of their offsets;
// one before the offset of the change before it applies at that change's, one
// at or past Frames after the last frame. With no frames every change applies
// and the channel arrays are not read.
template <typename TSample, typename TNext>
void ProcessInPieces(TModuleDriver& Driver, TSample* const* Inputs, TSample* const* Outputs, TVstInt32 Frames,
                     TNext Next, TChangeScale Scale) {
  const TVSTEffect& Record = *Driver.Module().Effect();
  const auto RunPiece = [&](TVstInt32 From, TVstInt32 To) {
    auto In = PieceOf(Inputs, Record.numInputs, From);
    auto Out = PieceOf(Outputs, Record.numOutputs, From);
    Driver.Process(In.data(), Out.data(), To - From);
  };
  TVstInt32 Done = 0;
  for (TParameterChange Change{}; Next(Change);) {
    const TVstInt32 At = std::clamp(Change.Offset, Done, std::max(Frames, Done));
    if (At > Done) RunPiece(Done, At);
    Done = At;
    ApplyChange(Driver, Change, Scale);
  }
  if (Frames > Done) RunPiece(Done, Frames);
}
