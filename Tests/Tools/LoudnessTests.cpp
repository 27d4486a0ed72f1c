// Loudness figures against signals whose loudness BS.1770 fixes.
#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <vector>

#include "Loudness.h"
#include "Render.h"
#include "TestFiles.h"

namespace {

constexpr int kRate = 48000;

// A 997 Hz sine of the given peak amplitude per channel, interleaved.
std::vector<double> Sine997(const std::vector<double>& Amplitudes, double Seconds) {
  const int channels = static_cast<int>(Amplitudes.size());
  const auto frames = static_cast<std::size_t>(Seconds * kRate);
  std::vector<double> samples(frames * channels);
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples[f * channels + c] = Amplitudes[c] * std::sin(2 * std::numbers::pi * 997.0 * f / kRate);
  return samples;
}

TLoudness Measure(const std::vector<double>& Samples, int Channels) {
  TLoudnessMeter meter(kRate, Channels);
  meter.Add(Samples.data(), static_cast<std::int64_t>(Samples.size() / Channels));
  return meter.Result();
}

TEST(Loudness, ReadsSinesAsBS1770Does) {
  const double minus20dB = std::pow(10.0, -20.0 / 20);
  const struct {
    const char* Name;
    std::vector<double> Amplitudes;
    double Integrated_LUFS, Tolerance, TruePeak_dBTP;
  } cases[] = {
      {"-20 dBFS in both channels", {minus20dB, minus20dB}, -20.0, 0.1, -20.0},
      {"full scale in one channel of a pair", {1.0, 0.0}, -3.01, 0.05, 0.0},
      {"full scale in a mono file", {1.0}, -3.01, 0.05, 0.0},
  };
  for (const auto& c : cases) {
    const TLoudness loudness = Measure(Sine997(c.Amplitudes, 5.0), static_cast<int>(c.Amplitudes.size()));
    ASSERT_TRUE(loudness.Integrated_LUFS) << c.Name;
    EXPECT_NEAR(*loudness.Integrated_LUFS, c.Integrated_LUFS, c.Tolerance) << c.Name;
    ASSERT_TRUE(loudness.Range_LU) << c.Name;
    EXPECT_NEAR(*loudness.Range_LU, 0.0, 0.1) << c.Name;  // a steady tone has no loudness range
    ASSERT_TRUE(loudness.TruePeak_dBTP) << c.Name;
    EXPECT_NEAR(*loudness.TruePeak_dBTP, c.TruePeak_dBTP, 0.1) << c.Name;
  }
}

TEST(Loudness, ReadsSilenceAsNoLoudness) {
  TLoudness loudness;
  ASSERT_NO_THROW(loudness = Measure(std::vector<double>(2 * kRate * 4, 0.0), 2));
  EXPECT_FALSE(loudness.Integrated_LUFS);
  EXPECT_FALSE(loudness.Range_LU);
  EXPECT_FALSE(loudness.TruePeak_dBTP);
}

// Two tones 20 dB apart, 10 s each: the range is the step.
TEST(Loudness, RangeSpansALevelStep) {
  std::vector<double> samples = Sine997({0.5, 0.5}, 10.0), quiet = Sine997({0.05, 0.05}, 10.0);
  samples.insert(samples.end(), quiet.begin(), quiet.end());
  const TLoudness loudness = Measure(samples, 2);
  ASSERT_TRUE(loudness.Range_LU);
  EXPECT_NEAR(*loudness.Range_LU, 20.0, 0.1);
}

// One reading per 100 ms, however the frames arrive; the first 3 s fill the window.
TEST(Loudness, ReadsShortTermLoudnessEvery100ms) {
  const std::vector<double> samples = Sine997({0.1, 0.1}, 4.0);
  TLoudnessMeter meter(kRate, 2);
  for (std::size_t at = 0; at < samples.size(); at += 2 * 777)
    meter.Add(&samples[at], static_cast<std::int64_t>(std::min<std::size_t>(777, (samples.size() - at) / 2)));
  const std::vector<std::optional<double>>& readings = meter.ShortTerm();
  ASSERT_EQ(readings.size(), 40u);
  ASSERT_TRUE(readings[39]);
  EXPECT_NEAR(*readings[39], -20.0, 0.1);
  ASSERT_TRUE(readings[9]);
  EXPECT_NEAR(*readings[9], -20.0 + 10 * std::log10(1.0 / 3), 0.1);  // a third of the window filled
}

// Noise whose level steps every 0.7 s, interleaved.
std::vector<double> SteppedNoise(int Rate, int Channels, double Seconds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> sample(-1.0, 1.0);
  std::vector<double> samples(static_cast<std::size_t>(Seconds * Rate) * Channels);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = sample(random) * std::pow(10.0, -0.5 - (i / Channels / (Rate * 7 / 10)) % 4 * 0.4);
  return samples;
}

// The integrated loudness and the true peak to the bit, the short-term
// readings to far below what is printed, as libebur128 reads them alone.
TEST(Loudness, ReadsAsLibebur128) {
  const struct {
    int Rate, Channels, Block;
  } cases[] = {{44100, 2, 512}, {48000, 1, 777}, {11025, 2, 300}, {96000, 2, 4096}};
  for (const auto& c : cases) {
    const std::vector<double> samples = SteppedNoise(c.Rate, c.Channels, 5.0);
    const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / c.Channels;
    const std::int64_t interval = std::llround(c.Rate * 0.1);
    TLoudnessMeter meter(c.Rate, c.Channels);
    ebur128_state* library = ebur128_init(c.Channels, c.Rate, EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
    std::vector<double> readings;
    for (std::int64_t at = 0; at < frames; at += interval) {
      const std::int64_t n = std::min(interval, frames - at);
      for (std::int64_t done = 0; done < n; done += c.Block)
        meter.Add(&samples[(at + done) * c.Channels], std::min<std::int64_t>(c.Block, n - done));
      ebur128_add_frames_double(library, &samples[at * c.Channels], n);
      if (n < interval) break;
      ebur128_loudness_shortterm(library, &readings.emplace_back());
    }
    double integrated = 0, peak = 0;
    ebur128_loudness_global(library, &integrated);
    for (int channel = 0; channel < c.Channels; ++channel) {
      double channelPeak = 0;
      ebur128_true_peak(library, channel, &channelPeak);
      peak = std::max(peak, channelPeak);
    }
    ebur128_destroy(&library);

    const TLoudness loudness = meter.Result();
    ASSERT_TRUE(loudness.Integrated_LUFS && loudness.TruePeak_dBTP) << c.Rate;
    EXPECT_EQ(*loudness.Integrated_LUFS, integrated) << c.Rate;
    EXPECT_EQ(*loudness.TruePeak_dBTP, 20 * std::log10(peak)) << c.Rate;
    ASSERT_EQ(meter.ShortTerm().size(), readings.size()) << c.Rate;
    for (std::size_t i = 0; i < readings.size(); ++i) {
      ASSERT_TRUE(meter.ShortTerm()[i]) << c.Rate << " Hz, reading " << i;
      EXPECT_NEAR(*meter.ShortTerm()[i], readings[i], 1e-9) << c.Rate << " Hz, reading " << i;
    }
  }
}

// A meter measures only what it is asked to and keeps no readings unless asked.
TEST(Loudness, MeasuresOnlyWhatItIsAsked) {
  const struct {
    TLoudnessMeasures Measures;
  } cases[] = {{{false, false, false}}, {{true, false, false}}, {{false, true, false}}, {{false, false, true}}};
  const std::vector<double> samples = Sine997({0.5, 0.5}, 4.0);
  for (const auto& c : cases) {
    TLoudnessMeter meter(kRate, 2, c.Measures);
    meter.Add(samples.data(), static_cast<std::int64_t>(samples.size() / 2));
    const TLoudness loudness = meter.Result();
    const auto& [range, truePeak, shortTerm] = c.Measures;
    EXPECT_TRUE(loudness.Integrated_LUFS);
    EXPECT_EQ(loudness.Range_LU.has_value(), range) << range << truePeak << shortTerm;
    EXPECT_EQ(loudness.TruePeak_dBTP.has_value(), truePeak) << range << truePeak << shortTerm;
    EXPECT_EQ(meter.ShortTerm().size(), shortTerm ? 40u : 0u) << range << truePeak << shortTerm;
  }
}

bool CommandExists(const std::string& Name) {
  return std::system(("command -v " + Name + " >/dev/null 2>&1").c_str()) == 0;
}

// The figures of ffmpeg's ebur128 filter at the end of a file, to full
// precision: its metadata, printed frame by frame, of which the last holds.
std::map<std::string, double> FfmpegLoudness(const std::string& Path, const TScratch& Scratch) {
  const std::string log = Scratch.Path("ffmpeg.txt");
  const std::string command = "ffmpeg -nostdin -hide_banner -nostats -i " + Path +
                              " -af ebur128=peak=true:metadata=1:framelog=verbose,ametadata=print:file=" + log +
                              " -f null - 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::map<std::string, double> figures;
  std::ifstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (line.rfind("lavfi.r128.", 0) == 0 && equals != std::string::npos)
      figures[line.substr(11, equals - 11)] = std::strtod(line.c_str() + equals + 1, nullptr);
  }
  return figures;
}

// The demo's recording and its leveled output, measured here and by ffmpeg.
TEST(Loudness, MatchesFfmpegOnTheDemoRecording) {
  for (const char* tool : {"ffmpeg", "espeak-ng", "sox"})
    if (!CommandExists(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  TScratch scratch;
  const std::string recording = scratch.Path("demo-input.wav");
  ASSERT_EQ(std::system(("bash " OMBREL_SOURCE_DIR "/scripts/demo --recording " + recording).c_str()), 0);
  TRenderOptions options;
  options.PluginPath = OMBREL_PLUGIN;
  options.InputPath = recording;
  options.OutputPath = scratch.Path("demo-leveled.wav");
  options.Settings = {{"Input", "24"}, {"Ratio", "100"}, {"Attack", "1"}, {"Release", "500"}, {"Soft Knee", "10"}};
  options.TargetLoudness_LUFS = -23;
  const TRenderSummary summary = Render(options);

  for (const auto& [path, loudness] : {std::pair{recording, summary.Input}, {options.OutputPath, summary.Output}}) {
    std::map<std::string, double> ffmpeg = FfmpegLoudness(path, scratch);
    ASSERT_TRUE(ffmpeg.count("I") && ffmpeg.count("LRA") && ffmpeg.count("true_peak")) << path;
    ASSERT_TRUE(loudness.Integrated_LUFS && loudness.Range_LU && loudness.TruePeak_dBTP) << path;
    EXPECT_NEAR(*loudness.Integrated_LUFS, ffmpeg["I"], 0.1) << path;
    EXPECT_NEAR(*loudness.Range_LU, ffmpeg["LRA"], 0.1) << path;
    EXPECT_NEAR(*loudness.TruePeak_dBTP, 20 * std::log10(ffmpeg["true_peak"]), 0.1) << path;
  }
}

}  // namespace
