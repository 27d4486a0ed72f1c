// TPDF dither for samples about to be rounded to an integer word: to each
// sample it adds the difference of two independent uniform values of one step
// each, a triangular noise of ±1 step that keeps the rounding error free of
// the signal (a quiet tone fades into noise instead of turning into
// distortion). The noise comes from a generator of our own, one per channel
// with a fixed seed, so that a render gives the same bytes each time it is
// made and a channel's noise does not depend on how many channels the file has.
#pragma once

#include <cstdint>
#include <vector>

class TDither {
 public:
  TDither(int Bits, int Channels);

  // Adds the noise for a word of Bits bits (full scale in 2^(Bits-1) steps) to interleaved frames.
  void Apply(double* Samples, std::int64_t Frames);

 private:
  double FStep;
  std::vector<std::uint64_t> FStates;  // one generator per channel
};
