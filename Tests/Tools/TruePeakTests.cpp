// The true peak, to the bit, against libebur128's own.
#include <gtest/gtest.h>

#include <ebur128.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "TruePeak.h"

namespace {

// Uniform noise of the given peak; its true peak lies between samples.
std::vector<double> Noise(int Channels, int Frames, double Level, unsigned Seed) {
  std::mt19937 random(Seed);
  std::uniform_real_distribution<double> sample(-Level, Level);
  std::vector<double> samples(static_cast<std::size_t>(Frames) * Channels);
  for (double& s : samples) s = sample(random);
  return samples;
}

double LibraryPeak(const std::vector<double>& Samples, int Rate, int Channels) {
  ebur128_state* state = ebur128_init(Channels, Rate, EBUR128_MODE_TRUE_PEAK);
  ebur128_add_frames_double(state, Samples.data(), Samples.size() / Channels);
  double peak = 0;
  for (int c = 0; c < Channels; ++c) {
    double channel = 0;
    ebur128_true_peak(state, c, &channel);
    peak = std::max(peak, channel);
  }
  ebur128_destroy(&state);
  return peak;
}

// Many short signals, so that many outputs decide a peak.
TEST(TruePeak, ReadsAsLibebur128ToTheBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int Rate, Channels, Block;
    double Level;
    std::vector<std::pair<int, double>> Set;  // samples replaced
  } cases[] = {
      {44100, 2, 512, 0.5, {}},
      {48000, 1, 7, 1.0, {}},
      {11025, 2, 100000, 0.5, {}},
      {96000, 2, 300, 0.5, {}},                        // oversampled twice
      {192000, 1, 512, 0.5, {}},                       // the sample peak alone
      {44100, 2, 64, 1e-39, {}},                       // outputs below the floats' normal range: flushed to zero
      {44100, 2, 512, 0.5, {{200, nan}, {401, 2.5}}},  // a NaN spreads over its neighbours' outputs
  };
  for (const auto& c : cases)
    for (unsigned seed = 0; seed < 64; ++seed) {
      std::vector<double> samples = Noise(c.Channels, 1000, c.Level, seed);
      for (const auto& [at, value] : c.Set) samples[at] = value;
      TTruePeak meter(c.Rate, c.Channels);
      for (std::size_t at = 0; at < samples.size(); at += static_cast<std::size_t>(c.Block) * c.Channels)
        meter.Add(&samples[at], std::min<std::int64_t>(c.Block, (samples.size() - at) / c.Channels));
      ASSERT_EQ(meter.Peak(), LibraryPeak(samples, c.Rate, c.Channels))
          << c.Rate << " Hz, block " << c.Block << ", level " << c.Level << ", seed " << seed;
    }
}

}  // namespace
