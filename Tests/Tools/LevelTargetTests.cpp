// The targets and the true-peak limiter of vsthost render, run as a user runs
// them and judged on the written files: by ffmpeg's ebur128 meter for the
// loudness and the true peak, by the samples themselves for the sample peak
// and the RMS level.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>

#include "RunHost.h"
#include "TestFiles.h"

namespace {

bool CommandExists(const std::string& Name) {
  return std::system(("command -v " + Name + " >/dev/null 2>&1").c_str()) == 0;
}

// A loud, dense music-like mix: pink noise, a chord and a kick every half
// second, peaking at -0.5 dBFS with a crest factor of about 11 dB; 24-bit.
void WriteDenseMix(const std::string& Path, double Seconds) {
  constexpr int kRate = 44100;
  TSound sound{kRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, {}};
  std::mt19937 generator(21);
  std::normal_distribution<double> white(0, 1);
  double pink[2][3] = {};
  double peak = 0;
  for (int f = 0; f < static_cast<int>(Seconds * kRate); ++f) {
    const double t = static_cast<double>(f) / kRate, beat = std::fmod(t, 0.5);
    const double kick = std::exp(-beat * 40) * std::sin(2 * std::numbers::pi * 60 * beat);
    for (int c = 0; c < 2; ++c) {
      double* b = pink[c];  // Paul Kellet's economy pink filter
      const double w = white(generator);
      b[0] = 0.99765 * b[0] + w * 0.0990460;
      b[1] = 0.96300 * b[1] + w * 0.2965164;
      b[2] = 0.57000 * b[2] + w * 1.0526913;
      double chord = 0;
      for (const double hz : {220.0, 277.2, 329.6}) chord += std::sin(2 * std::numbers::pi * hz * t + c);
      const double s = 0.08 * (b[0] + b[1] + b[2] + w * 0.1848) + 0.08 * chord + 2.0 * kick;
      sound.Samples.push_back(s);
      peak = std::max(peak, std::abs(s));
    }
  }
  for (double& s : sound.Samples) s *= std::pow(10.0, -0.5 / 20) / peak;
  WriteSound(Path, sound);
}

// The integrated loudness ("I:") and the true peak ("Peak:") of ffmpeg's
// ebur128 summary.
struct TFfmpegReading {
  double Integrated_LUFS = std::numeric_limits<double>::quiet_NaN();
  double TruePeak_dBTP = std::numeric_limits<double>::quiet_NaN();
};

TFfmpegReading FfmpegReading(const std::string& Path, const TScratch& Scratch) {
  const std::string log = Scratch.Path("ffmpeg.txt");
  const std::string command =
      "ffmpeg -nostdin -hide_banner -nostats -i " + Path + " -af ebur128=peak=true -f null - 2>" + log;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  TFfmpegReading reading;
  std::ifstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "I:") words >> reading.Integrated_LUFS;
    if (word == "Peak:") words >> reading.TruePeak_dBTP;
  }
  return reading;
}

// The number after "Key": in a JSON text; NaN when it is not there.
double JsonNumber(const std::string& Json, const std::string& Key) {
  const std::size_t at = Json.find("\"" + Key + "\": ");
  if (at == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
  return std::strtod(Json.c_str() + at + Key.size() + 4, nullptr);
}

double SamplePeak_dBFS(const TSound& Sound) {
  double peak = 0;
  for (const double s : Sound.Samples) peak = std::max(peak, std::abs(s));
  return 20 * std::log10(peak);
}

double Rms_dBFS(const TSound& Sound) {
  double sum = 0;
  for (const double s : Sound.Samples) sum += s * s;
  return 10 * std::log10(sum / static_cast<double>(Sound.Samples.size()));
}

// The README's podcast settings on speech recorded at very different levels
// and on dense music: the limiter takes the peaks down, and the loudness
// still lands on the target.
TEST(LevelTargets, MeetTheLoudnessUnderATruePeakCeiling) {
  for (const char* tool : {"ffmpeg", "espeak-ng", "sox"})
    if (!CommandExists(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  TScratch scratch;
  const std::string demo = scratch.Path("demo.wav"), dense = scratch.Path("dense.wav");
  ASSERT_EQ(std::system(("bash " OMBREL_SOURCE_DIR "/scripts/demo --recording " + demo).c_str()), 0);
  WriteDenseMix(dense, 10);
  const struct {
    std::string Input, Options;
  } cases[] = {
      {demo, ""},
      {demo, " --set Input=24 --set Ratio=100 --set Release=500"},
      {dense, " --set Attack=20 --true-peak-check -1"},  // a slow attack lets the kicks through to the limiter
  };
  for (const auto& c : cases) {
    const std::string out = scratch.Path("out.flac"), arguments = "render " + c.Input + " " + out + c.Options;
    const TRun run = RunHost(scratch, arguments + " --target-lufs -16 --true-peak-max -1 --json --force");
    ASSERT_EQ(run.Status, 0) << arguments << "\n" << run.Err;
    const TFfmpegReading reading = FfmpegReading(out, scratch);
    EXPECT_NEAR(reading.Integrated_LUFS, -16.0, 0.1) << arguments;
    EXPECT_LE(reading.TruePeak_dBTP, -1.0) << arguments;
    EXPECT_GT(JsonNumber(run.Out, "framesLimited"), 0) << arguments << "\n" << run.Out;
    EXPECT_GT(JsonNumber(run.Out, "mostGainReductionDb"), 0) << run.Out;
    EXPECT_NE(run.Out.find("\"ceilingDbtp\": -1.00"), std::string::npos) << run.Out;
  }
}

TEST(LevelTargets, LandOnASamplePeakOrAnRmsLevel) {
  TScratch scratch;
  WriteDenseMix(scratch.Path("in.wav"), 4);
  const struct {
    std::string Option, Key;
    double Level;
    double (*Measure)(const TSound&);
  } cases[] = {
      {"--target-peak -1", "samplePeak", -1.0, SamplePeak_dBFS},
      {"--target-rms -20", "rms", -20.0, Rms_dBFS},
      {"--target-rms -16 --true-peak-max -1", "rms", -16.0, Rms_dBFS},
  };
  for (const auto& c : cases) {
    const std::string out = scratch.Path("out.wav");
    const TRun run =
        RunHost(scratch, "render " + scratch.Path("in.wav") + " " + out + " " + c.Option + " --json --force");
    ASSERT_EQ(run.Status, 0) << c.Option << "\n" << run.Err;
    EXPECT_NEAR(c.Measure(ReadSound(out)), c.Level, 0.05) << c.Option;
    EXPECT_NE(run.Out.find("\"measure\": \"" + c.Key + "\""), std::string::npos) << run.Out;
    EXPECT_NEAR(JsonNumber(run.Out, "reached"), c.Level, 0.05) << run.Out;
  }
}

}  // namespace
