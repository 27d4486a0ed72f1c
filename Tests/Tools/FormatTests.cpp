// Outputs keep what the user gave: the input's container (a lossy one comes
// out as FLAC), its word length and its texts, in headers that sox and ffmpeg
// read without a warning; a shorter word is TPDF-dithered, the same way in
// every render.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "Dither.h"
#include "IntegerSamples.h"
#include "OutputFormat.h"
#include "RunHost.h"
#include "TestFiles.h"

namespace {

// What a shell command prints on standard output and standard error.
std::string Printed(const std::string& Command) {
  std::string text;
  FILE* pipe = popen((Command + " 2>&1").c_str(), "r");
  if (!pipe) return "cannot run " + Command;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

struct TFileFacts {
  int Format = 0;
  std::string Title, Artist;
};

TFileFacts FactsOf(const std::string& Path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(Path.c_str(), SFM_READ, &info);
  if (!file) return {};
  const auto text = [&](int kind) { return std::string(sf_get_string(file, kind) ? sf_get_string(file, kind) : ""); };
  TFileFacts facts{info.format, text(SF_STR_TITLE), text(SF_STR_ARTIST)};
  sf_close(file);
  return facts;
}

TEST(WrittenFormats, KeepTheInputsContainerWordAndTextsInHeadersPeersReadCleanly) {
  if (!Exists("/usr/bin/ffmpeg") || !Exists("/usr/bin/sox")) GTEST_SKIP() << "ffmpeg and sox are not installed";
  const struct {
    std::string Input, Encoding, Output;
    int Format;
    std::string Title, Artist;  // as libsndfile reads them (it reads no artist from AIFF)
  } cases[] = {
      {"w16.wav", "-c:a pcm_s16le", "w16.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, "Tone", "Ombrel"},
      {"f24.flac", "-sample_fmt s32", "f24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "Tone", "Ombrel"},
      {"float.aiff", "-c:a pcm_f32be", "float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "Tone", ""},
      {"float.wav", "-c:a pcm_f32le", "float.wav", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, "Tone", "Ombrel"},
      {"lossy.mp3", "", "lossy.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "Tone", "Ombrel"},
  };
  TScratch scratch;
  std::string arguments = "render " + std::string(FAKE_GAIN) + " --set Gain=0.5";
  for (const auto& c : cases) {
    const std::string input = scratch.Path(c.Input);
    ASSERT_EQ(Printed("ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -ac 2 " + c.Encoding +
                      " -metadata title=Tone -metadata artist=Ombrel " + input),
              "");
    arguments += " " + input;
  }
  const TRun run = RunHost(scratch, arguments + " --out-dir " + scratch.Path("out"));
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("lossy.mp3: written as lossy.flac (FLAC 24-bit): MP3 is lossy and is not encoded again"),
            std::string::npos)
      << run.Out;
  for (const auto& c : cases) {
    const std::string output = scratch.Path("out/" + c.Output);
    const TFileFacts facts = FactsOf(output);
    EXPECT_EQ(facts.Format, c.Format) << c.Output;
    EXPECT_EQ(facts.Title, c.Title) << c.Output;
    EXPECT_EQ(facts.Artist, c.Artist) << c.Output;
    EXPECT_EQ(Printed("sox " + output + " -n"), "") << c.Output;
    EXPECT_EQ(Printed("ffmpeg -v warning -i " + output + " -f null -"), "") << c.Output;
  }
}

// A tone of 0.4 steps, which rounding alone turns into silence.
TEST(Dither, IsTriangularOfOneStepAndKeepsAToneBelowOneStep) {
  constexpr int kBits = 16, kCount = 200000;
  const double step = std::ldexp(1.0, 1 - kBits);
  std::vector<double> tone(kCount), samples(kCount);
  for (int i = 0; i < kCount; ++i) samples[i] = tone[i] = 0.4 * step * std::sin(2 * std::numbers::pi * i / 441.0);
  TDither(kBits, 1).Apply(samples.data(), kCount);
  TIntegerSamples(kBits).Quantise(samples.data(), kCount);
  double kept = 0, power = 0, error = 0;
  for (int i = 0; i < kCount; ++i) {
    kept += samples[i] * tone[i];
    power += tone[i] * tone[i];
    error += (samples[i] - tone[i]) * (samples[i] - tone[i]);
  }
  EXPECT_NEAR(kept / power, 1.0, 0.05);  // the tone passes, on average, at its own level
  // Triangular noise of ±1 step has a variance of 1/6, the rounding adds 1/12.
  EXPECT_NEAR(error / kCount / (step * step), 0.25, 0.01);
}

// A 16-bit input through a gain of 1: each sample moves one step away where
// the dither exceeds half a step, a quarter of the time.
TEST(Dither, MovesAQuarterOfTheSamplesOfAnUnchangedWordTheSameWayInEveryRender) {
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, 44100, 0.2);
  const std::string render = "render " + std::string(FAKE_GAIN) + " --set Gain=1 " + scratch.Path("in.wav") + " ";
  for (const char* out : {"a.wav", "b.wav"}) ASSERT_EQ(RunHost(scratch, render + scratch.Path(out)).Status, 0);
  EXPECT_EQ(Slurp(scratch.Path("a.wav")), Slurp(scratch.Path("b.wav")));
  const TSound in = ReadSound(scratch.Path("in.wav")), out = ReadSound(scratch.Path("a.wav"));
  ASSERT_EQ(out.Samples.size(), in.Samples.size());
  EXPECT_EQ(out.Format, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16);
  double moved = 0;
  for (std::size_t i = 0; i < in.Samples.size(); ++i) {
    const double steps = std::abs(out.Samples[i] - in.Samples[i]) * 32768;
    EXPECT_TRUE(steps == 0 || steps == 1) << "sample " << i << " moved " << steps << " steps";
    moved += steps;
  }
  EXPECT_NEAR(moved / static_cast<double>(in.Samples.size()), 0.25, 0.02);
}

TEST(OutputFormat, FollowsTheInputWhereTheContainerHoldsItsWord) {
  const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16, wavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  const struct {
    std::string Path;
    int Input;
    TFormatRequest Request;
    int Format;
    std::string Name;
  } cases[] = {
      {"o.flac", wav16, {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "FLAC 16-bit"},
      {"o.flac", wavFloat, {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC 24-bit"},
      {"o.aif", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "AIFF 24-bit"},
      {"o.wav", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, {}, SF_FORMAT_WAVEX | SF_FORMAT_PCM_U8, "WAV 8-bit"},
      {"o.wav", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, "WAV 32-bit float"},
      {"o.wav", wav16, {std::nullopt, TWord::Double}, SF_FORMAT_WAVEX | SF_FORMAT_DOUBLE, "WAV 64-bit float"},
      {"o.ogg", wav16, {TContainer::Ogg, std::nullopt}, SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis"},
  };
  for (const auto& c : cases) {
    const TOutputFormat format = OutputFormatFor(c.Path, c.Input, c.Request);
    EXPECT_EQ(format.Format, c.Format) << c.Name;
    EXPECT_EQ(format.Name, c.Name);
  }
}

TEST(OutputFormat, RenamesABatchsOutputOnlyForAnotherContainer) {
  const struct {
    std::string Input;
    int Format;
    TFormatRequest Request;
    std::string Name, Note;
  } cases[] = {
      {"a.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24, {}, "a.WAV", ""},
      {"a.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, {}, "a.aif", ""},
      {"a.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, {TContainer::Flac, std::nullopt}, "a.flac", ""},
      {"a.ogg",
       SF_FORMAT_OGG | SF_FORMAT_VORBIS,
       {},
       "a.flac",
       "written as a.flac (FLAC 24-bit): Vorbis is lossy and is not encoded again"},
      {"a.caf",
       SF_FORMAT_CAF | SF_FORMAT_PCM_16,
       {},
       "a.flac",
       "written as a.flac (FLAC 16-bit): vsthost does not write CAF (Apple Core Audio File)"},
      {"a", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}, "a.wav", ""},
  };
  for (const auto& c : cases) {
    const TOutputName name = BatchOutputName(c.Input, c.Format, c.Request);
    EXPECT_EQ(name.Name, c.Name) << c.Input;
    EXPECT_EQ(name.Note, c.Note) << c.Input;
  }
}

}  // namespace
