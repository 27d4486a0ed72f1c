// The true-peak limiter against the meters that judge it (libebur128, and
// ffmpeg's ebur128 filter where it is installed), and its streaming: block
// splits, alignment, smoothness, non-finite input.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Loudness.h"
#include "TestFiles.h"
#include "TruePeakLimiter.h"

namespace {

constexpr double kCeiling_dBTP = -1.0;

using TChannels = std::vector<std::vector<double>>;  // [channel][frame]

std::size_t FrameCount(const TChannels& Audio) { return Audio[0].size(); }

// The limiter's output for the whole of In, given to it Block frames at a time.
TChannels Limit(TTruePeakLimiter& Limiter, const TChannels& In, std::size_t Block) {
  const std::size_t frames = FrameCount(In);
  TChannels out(In.size(), std::vector<double>(frames + Limiter.Latency()));
  std::vector<const double*> inputs(In.size());
  std::vector<double*> outputs(In.size());
  std::size_t written = 0;
  const auto point = [&](std::size_t Read) {
    for (std::size_t c = 0; c < In.size(); ++c) {
      inputs[c] = In[c].data() + Read;
      outputs[c] = out[c].data() + written;
    }
  };
  for (std::size_t read = 0; read < frames; read += Block) {
    point(read);
    const auto n = static_cast<std::int64_t>(std::min(Block, frames - read));
    const std::int64_t got = Limiter.Process(inputs.data(), outputs.data(), n);
    EXPECT_LE(got, n);
    written += got;
  }
  point(0);
  written += Limiter.Finish(outputs.data());
  EXPECT_EQ(written, frames);
  for (auto& channel : out) channel.resize(frames);
  return out;
}

TChannels Limit(const TChannels& In, int Rate, std::size_t Block = 4096) {
  TTruePeakLimiter limiter(Rate, static_cast<int>(In.size()), kCeiling_dBTP);
  return Limit(limiter, In, Block);
}

TSound Interleaved(const TChannels& Audio, int Rate) {
  TSound sound{Rate, static_cast<int>(Audio.size()), SF_FORMAT_WAV | SF_FORMAT_DOUBLE, {}};
  for (std::size_t f = 0; f < FrameCount(Audio); ++f)
    for (const auto& channel : Audio) sound.Samples.push_back(channel[f]);
  return sound;
}

double LibraryTruePeak_dBTP(const TChannels& Audio, int Rate) {
  const TSound sound = Interleaved(Audio, Rate);
  TLoudnessMeter meter(Rate, sound.Channels);
  meter.Add(sound.Samples.data(), static_cast<std::int64_t>(FrameCount(Audio)));
  return meter.Result().TruePeak_dBTP.value_or(-std::numeric_limits<double>::infinity());
}

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// The true peak in the summary that ffmpeg's ebur128 filter prints at the end
// ("True peak: ... Peak: -1.2 dBFS"), to its tenth of a dB.
double FfmpegTruePeak_dBTP(const TChannels& Audio, int Rate) {
  TScratch scratch;
  const std::string wav = scratch.Path("limited.wav"), log = scratch.Path("ffmpeg.txt");
  WriteSound(wav, Interleaved(Audio, Rate));
  const std::string command =
      "ffmpeg -nostdin -hide_banner -nostats -i " + wav + " -af ebur128=peak=true -f null - 2>" + log;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream lines(log);
  double peak = std::numeric_limits<double>::quiet_NaN();
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    if (words >> word && word == "Peak:") words >> peak;
  }
  return peak;
}

// Deterministic noise, uniform in [-1, 1).
class TNoise {
 public:
  explicit TNoise(unsigned Seed) : FGenerator(Seed) {}
  double operator()() { return FGenerator() / 2147483648.0 - 1; }

 private:
  std::mt19937 FGenerator;
};

TChannels Scaled(TChannels Audio, double Peak_dBFS) {
  double peak = 0;
  for (const auto& channel : Audio)
    for (double s : channel) peak = std::max(peak, std::abs(s));
  for (auto& channel : Audio)
    for (double& s : channel) s *= std::pow(10.0, Peak_dBFS / 20) / peak;
  return Audio;
}

TChannels Generated(int Channels, std::size_t Frames, const std::function<double(int, std::size_t)>& Sample) {
  TChannels audio(Channels, std::vector<double>(Frames));
  for (int c = 0; c < Channels; ++c)
    for (std::size_t f = 0; f < Frames; ++f) audio[c][f] = Sample(c, f);
  return audio;
}

// A sine at a quarter of the rate, 45 degrees off the samples: its samples
// lie 3 dB under its true peak.
TChannels QuarterRateSine(double TruePeak_dBFS, int Rate, double Seconds) {
  const double amplitude = std::pow(10.0, TruePeak_dBFS / 20);
  return Generated(2, static_cast<std::size_t>(Rate * Seconds),
                   [&](int, std::size_t F) { return amplitude * std::sin(std::numbers::pi * (F / 2.0 + 0.25)); });
}

// Loud, dense and music-like, different in each channel: a kick every half
// second, a bass, a chord with its harmonics up to 10 kHz and full-band
// hi-hat bursts every eighth of a second over a bed of noise.
TChannels Music(int Rate, double Seconds, double Peak_dBFS) {
  TNoise noise(7);
  return Scaled(Generated(2, static_cast<std::size_t>(Rate * Seconds),
                          [&](int C, std::size_t F) {
                            const double t = static_cast<double>(F) / Rate, w = 2 * std::numbers::pi;
                            const double beat = std::fmod(t, 0.5), tick = std::fmod(t, 0.125);
                            double chord = 0;
                            for (double root : {220.0, 277.2, 329.6})
                              for (int h = 1; root * h < 10000; ++h) chord += std::sin(w * root * h * t + C) / h;
                            return 0.9 * std::sin(w * 55 * beat) * std::exp(-beat * 12) + 0.4 * std::sin(w * 110 * t) +
                                   0.1 * chord + (0.5 * std::exp(-tick * 60) + 0.15) * noise();
                          }),
                Peak_dBFS);
}

TChannels WhiteNoise(int Rate, double Seconds, double Peak_dBFS) {
  TNoise noise(3);
  return Scaled(Generated(2, static_cast<std::size_t>(Rate * Seconds), [&](int, std::size_t) { return noise(); }),
                Peak_dBFS);
}

// A sine close to half the rate, where interpolation filters differ most.
TChannels HighSine(int Rate, double Seconds, double Peak_dBFS) {
  return Generated(2, static_cast<std::size_t>(Rate * Seconds), [&](int C, std::size_t F) {
    return std::pow(10.0, Peak_dBFS / 20) * std::sin(2 * std::numbers::pi * 0.45 * F + C);
  });
}

// A sine clipped hard at 6 dB under its peak: steps with no band limit.
TChannels ClippedSine(int Rate, double Seconds, double Peak_dBFS) {
  return Scaled(Generated(2, static_cast<std::size_t>(Rate * Seconds),
                          [&](int, std::size_t F) {
                            return std::clamp(std::sin(2 * std::numbers::pi * 441.0 * F / Rate), -0.5, 0.5);
                          }),
                Peak_dBFS);
}

TEST(TruePeakLimiter, HoldsTheCeilingAsMetersMeasureIt) {
  const struct {
    const char* Name;
    int Rate;
    TChannels In;
  } cases[] = {
      {"quarter-rate sine, true peak -0.5 dBFS", 48000, QuarterRateSine(-0.5, 48000, 2)},
      {"music-like, +6 dBFS", 44100, Music(44100, 4, 6)},
      {"music-like, +12 dBFS, 48 kHz", 48000, Music(48000, 3, 12)},
      {"white noise, +6 dBFS", 44100, WhiteNoise(44100, 3, 6)},
      {"sine at 0.45 of the rate, 0 dBFS", 44100, HighSine(44100, 2, 0)},
      {"clipped sine, +6 dBFS", 44100, ClippedSine(44100, 2, 6)},
  };
  const bool ffmpeg = HaveFfmpeg();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TChannels out = Limit(c.In, c.Rate);
    EXPECT_LE(LibraryTruePeak_dBTP(out, c.Rate), kCeiling_dBTP);
    if (ffmpeg) {
      EXPECT_LE(FfmpegTruePeak_dBTP(out, c.Rate), kCeiling_dBTP);
    }
  }
  if (!ffmpeg) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it): checked by libebur128 alone";
}

// The figures tell what the gain did: the frames it changed and its lowest point.
TEST(TruePeakLimiter, ReportsHowMuchItLimited) {
  const TChannels in = Music(44100, 2, 6);
  TTruePeakLimiter limiter(44100, 2, kCeiling_dBTP);
  const TChannels out = Limit(limiter, in, 4096);
  std::int64_t changed = 0;
  double most_dB = 0;
  for (std::size_t f = 0; f < FrameCount(in); ++f) {
    changed += out[0][f] != in[0][f] || out[1][f] != in[1][f];
    for (int c = 0; c < 2; ++c)
      if (std::abs(in[c][f]) > 0.01) most_dB = std::max(most_dB, -20 * std::log10(out[c][f] / in[c][f]));
  }
  EXPECT_GT(most_dB, 6);
  EXPECT_EQ(limiter.Statistics().FramesLimited, changed);
  EXPECT_NEAR(limiter.Statistics().MostGainReduction_dB, most_dB, 0.01);
  EXPECT_EQ(limiter.Statistics().NonFiniteSamples, 0);
}

TEST(TruePeakLimiter, PassesAudioUnderTheCeilingUnchanged) {
  const TChannels in = Music(44100, 2, -3);
  ASSERT_LT(LibraryTruePeak_dBTP(in, 44100), kCeiling_dBTP - TTruePeakLimiter::kMargin_dB);
  TTruePeakLimiter limiter(44100, 2, kCeiling_dBTP);
  EXPECT_EQ(Limit(limiter, in, 1000), in);
  EXPECT_EQ(limiter.Statistics().FramesLimited, 0);
  EXPECT_EQ(limiter.Statistics().MostGainReduction_dB, 0);
}

TEST(TruePeakLimiter, GivesTheSameOutputForEveryBlockSplit) {
  const TChannels in = Music(48000, 1, 9);
  TTruePeakLimiter whole(48000, 2, kCeiling_dBTP);
  const TChannels expected = Limit(whole, in, FrameCount(in));
  for (std::size_t block : {1, 7, 512}) {
    SCOPED_TRACE(block);
    TTruePeakLimiter limiter(48000, 2, kCeiling_dBTP);
    EXPECT_EQ(Limit(limiter, in, block), expected);
    EXPECT_EQ(limiter.Statistics().FramesLimited, whole.Statistics().FramesLimited);
    EXPECT_EQ(limiter.Statistics().MostGainReduction_dB, whole.Statistics().MostGainReduction_dB);
  }
}

// A burst 12 dB over full scale after silence, then a quiet tail: the gain
// (output over input) ramps down and releases with no step larger than the
// ramp's, which spreads the full depth over the look-ahead.
TEST(TruePeakLimiter, MovesItsGainSmoothly) {
  constexpr int kRate = 48000;
  const TChannels in = Generated(2, kRate, [](int, std::size_t F) {
    const double amplitude = F < kRate / 10 ? 0 : F < kRate / 3 ? 4.0 : 0.1;
    return amplitude * std::sin(2 * std::numbers::pi * 1000.0 * F / kRate);
  });
  TTruePeakLimiter limiter(kRate, 2, kCeiling_dBTP);
  const TChannels out = Limit(limiter, in, 4096);
  const double rampFrames = TTruePeakLimiter::kDefaultLookAhead_ms * 0.001 * kRate;
  double largestStep = 0, lowestGain = 1;
  for (std::size_t f = 1; f < FrameCount(in); ++f) {
    if (std::abs(in[0][f - 1]) < 0.01 || std::abs(in[0][f]) < 0.01) continue;
    const double gain = out[0][f] / in[0][f];
    largestStep = std::max(largestStep, std::abs(gain - out[0][f - 1] / in[0][f - 1]));
    lowestGain = std::min(lowestGain, gain);
  }
  EXPECT_LT(lowestGain, 0.25);
  EXPECT_LE(largestStep, 1.0 / rampFrames);
}

// Impulses, some over the ceiling, come out where they went in, in their own
// channel, including those in the frames that Finish gives; for inputs shorter
// than the look-ahead too.
TEST(TruePeakLimiter, KeepsTheOutputAlignedWithTheInput) {
  TTruePeakLimiter probe(44100, 2, kCeiling_dBTP);
  for (std::size_t frames : {std::size_t{10}, std::size_t(probe.Latency()), std::size_t{5000}}) {
    SCOPED_TRACE(frames);
    const TChannels in = Generated(2, frames, [&](int C, std::size_t F) {
      const bool impulse = (F + 3 * C) % 97 == 0 || F == frames - 1 - C;
      return impulse ? (F % 2 ? 2.0 : 0.5) : 0.0;
    });
    const TChannels out = Limit(in, 44100, 64);
    for (int c = 0; c < 2; ++c)
      for (std::size_t f = 0; f < frames; ++f) EXPECT_EQ(out[c][f] != 0, in[c][f] != 0) << c << ", " << f;
  }
}

TEST(TruePeakLimiter, RefusesInputAfterFinish) {
  TTruePeakLimiter limiter(44100, 1, kCeiling_dBTP);
  std::vector<double> buffer(limiter.Latency());
  double* out[] = {buffer.data()};
  const double* in[] = {buffer.data()};
  limiter.Finish(out);
  EXPECT_EQ(limiter.Finish(out), 0);
  EXPECT_THROW(limiter.Process(in, out, 1), std::logic_error);
}

// A NaN or infinite sample is silence to the detector and in the output; the
// quiet music around it passes unchanged.
TEST(TruePeakLimiter, TakesNonFiniteSamplesAsSilence) {
  const TChannels quiet = Music(44100, 1, -6);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    TChannels in = quiet, expected = quiet;
    for (std::size_t f : {std::size_t{0}, std::size_t{1000}, std::size_t{1001}, FrameCount(in) - 1}) {
      in[f % 2][f] = bad;
      expected[f % 2][f] = 0;
    }
    TTruePeakLimiter limiter(44100, 2, kCeiling_dBTP);
    EXPECT_EQ(Limit(limiter, in, 333), expected);
    EXPECT_EQ(limiter.Statistics().NonFiniteSamples, 4);
    EXPECT_EQ(limiter.Statistics().FramesLimited, 0);
  }
}

// Samples near the largest double overflow the interpolation: their frames
// are muted, not passed, and the gain releases afterwards.
TEST(TruePeakLimiter, MutesSamplesTooLargeToInterpolate) {
  constexpr int kRate = 44100;
  TChannels in = Music(kRate, 2, -6);
  for (std::size_t f = 1000; f < 1004; ++f) in[0][f] = (f % 2 ? 1 : -1) * std::numeric_limits<double>::max();
  TTruePeakLimiter limiter(kRate, 2, kCeiling_dBTP);
  const TChannels out = Limit(limiter, in, 4096);
  for (std::size_t f = 1000; f < 1004; ++f) EXPECT_EQ(out[0][f], 0);
  EXPECT_LE(LibraryTruePeak_dBTP(out, kRate), kCeiling_dBTP);
  EXPECT_TRUE(std::isinf(limiter.Statistics().MostGainReduction_dB));
  const std::size_t last = FrameCount(in) - 1;
  EXPECT_NEAR(out[1][last] / in[1][last], 1.0, 1e-3);
}

TEST(TruePeakLimiter, RefusesSettingsItCannotRun) {
  const struct {
    const char* Name;
    double Rate;
    int Channels;
    double Ceiling_dBTP, LookAhead_ms, Release_ms;
  } cases[] = {
      {"no channel", 44100, 0, -1, 2, 100},
      {"no rate", 0, 2, -1, 2, 100},
      {"no ceiling", 44100, 2, std::numeric_limits<double>::quiet_NaN(), 2, 100},
      {"no look-ahead", 44100, 2, -1, 0, 100},
      {"a look-ahead of a second", 44100, 2, -1, 1000, 100},
      {"no release", 44100, 2, -1, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_THROW(TTruePeakLimiter(c.Rate, c.Channels, c.Ceiling_dBTP, c.LookAhead_ms, c.Release_ms),
                 std::invalid_argument)
        << c.Name;
}

}  // namespace
