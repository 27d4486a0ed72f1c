// Measures audio files without rendering them: the figures a render gives of
// its input (integrated loudness, loudness range, true peak), with the sample
// peak and the RMS level of all channels together. Opens nothing for writing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Loudness.h"

struct TMeasureOptions {
  std::vector<std::string> InputPaths;
  bool Json = false;
};

struct TMeasurement {
  std::int64_t Frames = 0;  // read
  int SampleRate = 0, Channels = 0;
  TLoudness Loudness;
  std::optional<double> SamplePeak_dBFS, Rms_dBFS;  // none for silence
  std::int64_t NonFiniteSamples = 0;                // NaN or infinite: left out of the peak and RMS
};

// Throws EHostError for a file that cannot be read or measured.
TMeasurement Measure(const std::string& Path);
