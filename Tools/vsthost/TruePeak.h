// The true peak of interleaved samples as libebur128 reads it, to the bit:
// each channel rounded to 32-bit floats and oversampled four times below
// 96 kHz, twice below 192 kHz (a 49-tap Hann-windowed sinc, each output summed
// in double in the library's tap order and rounded back to a float), with
// flush-to-zero on; the peak is the larger of the oversampled and the sample
// peak. The library walks a ring buffer tap by tap for every output; this
// runs each tap across sixteen outputs held in registers, which vectorises.
#pragma once

#include <cstdint>
#include <vector>

class TTruePeak {
 public:
  TTruePeak(int SampleRate, int Channels);

  // Frames of interleaved samples, one per channel each.
  void Add(const double* Samples, std::int64_t Frames);
  // The highest magnitude of any channel so far, linear; 0 for silence.
  double Peak() const { return FPeak; }

 private:
  // One block of at most kBlockFrames frames.
  void AddBlock(const double* Samples, int Frames);

  struct TPhase {
    std::vector<int> Delays;  // frames back from the output's own
    std::vector<double> Coefficients;
  };
  std::vector<TPhase> FPhases;  // none at 192 kHz and above: the sample peak alone
  int FChannels, FHistory = 0;  // frames before a block that its outputs reach back to
  // Per channel: the history, then the block, each sample rounded to a float
  // as the library keeps it and held as a double for the sums.
  std::vector<std::vector<double>> FLines;
  double FPeak = 0;
};
