// The sample peak and the RMS level of a whole signal, over all its channels,
// in dBFS (a full-scale sine's RMS level is -3.01 dBFS, as sox and ffmpeg's
// astats read it). Samples that are not finite are left out; a level under
// the level trace's floor (-120 dBFS: a plug-in's offset against denormals,
// say) is silence.
#pragma once

#include <cstdint>
#include <optional>

class TSignalLevel {
 public:
  explicit TSignalLevel(int Channels) : FChannels(Channels) {}

  void Add(const double* Interleaved, std::int64_t Frames);

  // None for a silent signal.
  std::optional<double> SamplePeak_dBFS() const;
  std::optional<double> Rms_dBFS() const;

 private:
  int FChannels;
  double FPeak = 0, FSumOfSquares = 0;
  std::int64_t FSamples = 0;
};
