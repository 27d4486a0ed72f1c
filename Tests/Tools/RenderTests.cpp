// Rendering files through plug-ins.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "Host/HostError.h"
#include "LevelTrace.h"
#include "Loudness.h"
#include "Render.h"
#include "TestFiles.h"

namespace {

constexpr int kRate = 44100;

TRenderOptions Options(const std::string& Plugin, const std::string& In, const std::string& Out,
                       const std::vector<TParameterAssignment>& Settings = {},
                       TPrecision Precision = TPrecision::Single) {
  TRenderOptions options;
  options.PluginPath = Plugin;
  options.InputPath = In;
  options.OutputPath = Out;
  options.Settings = Settings;
  options.Precision = Precision;
  return options;
}

TEST(Render, CompressesTheLoudHalfThroughAPeerAndKeepsTheFilesShape) {
  REQUIRE_PEER(kZamCompX2);
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2);
  TRenderOptions options = Options(kZamCompX2, scratch.Path("in.wav"), scratch.Path("out.wav"),
                                   {{"Threshold", "-30"}, {"Ratio", "20"}, {"Attack", "1"}});
  options.BlockSize = 256;
  options.PlotPath = scratch.Path("levels.png");
  options.CsvPath = scratch.Path("levels.csv");
  const TRenderSummary summary = Render(options);

  const TSound in = ReadSound(scratch.Path("in.wav")), out = ReadSound(scratch.Path("out.wav"));
  EXPECT_EQ(out.SampleRate, kRate);
  EXPECT_EQ(out.Channels, 2);
  EXPECT_EQ(out.Format, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16);  // the input's word
  ASSERT_EQ(out.Samples.size(), in.Samples.size());
  const std::size_t half = in.Samples.size() / 4;  // frames in the loud half
  for (int c = 0; c < 2; ++c) {
    EXPECT_LT(Peak(out, c, half / 2, half), 0.5 * Peak(in, c, half / 2, half)) << "channel " << c;
    EXPECT_GT(Peak(out, c, half / 2, half), 0.01);
  }
  EXPECT_LT(summary.LowestGain_dB, -6.0);
  EXPECT_GT(summary.HighestGain_dB, -1.0);

  std::ifstream csv(scratch.Path("levels.csv"));
  std::string header;
  std::getline(csv, header);
  EXPECT_EQ(header, "time_s,input_dB,output_dB,gain_dB,input_shortterm_LUFS,output_shortterm_LUFS");
  EXPECT_EQ(std::count(std::istreambuf_iterator<char>(csv), {}, '\n'), 100);  // 10 ms points over 1 s
  std::ifstream png(scratch.Path("levels.png"), std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

// The container its extension names, with the 16-bit input's word.
TEST(Render, WritesTheFormatItsExtensionNames) {
  REQUIRE_PEER(kZamCompX2);
  const struct {
    std::string Name;
    int Format;
  } cases[] = {
      {"out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"out.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"OUT.WAV", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16},
  };
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 1, 48000, 0.1);
  for (const auto& c : cases) {
    Render(Options(kZamCompX2, scratch.Path("in.wav"), scratch.Path(c.Name)));
    const TSound out = ReadSound(scratch.Path(c.Name));
    EXPECT_EQ(out.Format, c.Format) << c.Name;
    EXPECT_EQ(out.SampleRate, 48000) << c.Name;
    EXPECT_EQ(out.Channels, 1) << c.Name;
  }
}

// A mono file goes to both inputs of the stereo peer and comes back from the
// first output; the mono peer takes it on its single channel.
TEST(Render, FeedsAMonoFileToEveryMainInput) {
  REQUIRE_PEER(kZamCompX2);
  REQUIRE_PEER(kZamComp);
  TScratch scratch;
  WriteTestTone(scratch.Path("mono.wav"), 1);
  WriteTestTone(scratch.Path("stereo.wav"), 2);
  const std::vector<TParameterAssignment> settings = {{"Threshold", "-30"}, {"Ratio", "8"}};
  Render(Options(kZamCompX2, scratch.Path("mono.wav"), scratch.Path("x2-mono.wav"), settings));
  Render(Options(kZamCompX2, scratch.Path("stereo.wav"), scratch.Path("x2-stereo.wav"), settings));
  Render(Options(kZamComp, scratch.Path("mono.wav"), scratch.Path("mono-peer.wav"), settings));
  const TSound fromMono = ReadSound(scratch.Path("x2-mono.wav")), fromStereo = ReadSound(scratch.Path("x2-stereo.wav"));
  ASSERT_EQ(fromMono.Samples.size() * 2, fromStereo.Samples.size());
  for (std::size_t f = 0; f < fromMono.Samples.size(); ++f)
    ASSERT_EQ(fromMono.Samples[f], fromStereo.Samples[2 * f]) << "frame " << f;
  EXPECT_EQ(ReadSound(scratch.Path("mono-peer.wav")).Channels, 1);
}

TEST(Render, ProcessesInBothPrecisions) {
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, kRate, 0.05);
  const TSound in = ReadSound(scratch.Path("in.wav"));
  for (const TPrecision precision : {TPrecision::Single, TPrecision::Double}) {
    TRenderOptions options =
        Options(FAKE_GAIN, scratch.Path("in.wav"), scratch.Path("out.wav"), {{"Gain", "1.5"}}, precision);
    options.BlockSize = 100;
    options.Force = true;                      // the second precision replaces the first one's output
    options.OutputFormat.Word = TWord::Float;  // the plug-in's samples as they are
    Render(options);
    const TSound out = ReadSound(scratch.Path("out.wav"));
    ASSERT_EQ(out.Samples.size(), in.Samples.size());
    for (std::size_t i = 0; i < in.Samples.size(); ++i)
      ASSERT_EQ(out.Samples[i], static_cast<float>(1.5 * in.Samples[i])) << "sample " << i;
  }
}

// The fake halves the level: the output reads 6.02 LU below the input, and
// the CSV's short-term loudness settles on both figures.
TEST(Render, MeasuresTheLoudnessOfInputAndOutput) {
  TScratch scratch;
  WriteSound(scratch.Path("in.wav"), Sine(48000, 2, 4.0, std::pow(10.0, -20.0 / 20)));
  TRenderOptions options = Options(FAKE_GAIN, scratch.Path("in.wav"), scratch.Path("out.wav"), {{"Gain", "0.5"}});
  options.CsvPath = scratch.Path("levels.csv");
  const TRenderSummary summary = Render(options);
  ASSERT_TRUE(summary.Input.Integrated_LUFS && summary.Output.Integrated_LUFS);
  EXPECT_NEAR(*summary.Input.Integrated_LUFS, -20.0, 0.1);
  EXPECT_NEAR(*summary.Output.Integrated_LUFS, *summary.Input.Integrated_LUFS - 6.02, 0.01);
  EXPECT_NEAR(*summary.Output.TruePeak_dBTP, -26.02, 0.1);

  std::ifstream csv(scratch.Path("levels.csv"));
  std::string row, last;
  while (std::getline(csv, row)) last = row;
  double time = 0, in = 0, out = 0, gain = 0, inLoudness = 0, outLoudness = 0;
  ASSERT_EQ(6, std::sscanf(last.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &time, &in, &out, &gain, &inLoudness, &outLoudness))
      << last;
  EXPECT_NEAR(inLoudness, *summary.Input.Integrated_LUFS, 0.05);
  EXPECT_NEAR(outLoudness, *summary.Output.Integrated_LUFS, 0.05);
}

TEST(Render, ReadsSilenceAsNoLoudness) {
  TScratch scratch;
  WriteSound(scratch.Path("in.wav"), Sine(44100, 1, 2.0, 0.0));
  TRenderSummary summary;
  ASSERT_NO_THROW(summary = Render(Options(FAKE_GAIN, scratch.Path("in.wav"), scratch.Path("out.wav"))));
  for (const TLoudness& loudness : {summary.Input, summary.Output}) {
    EXPECT_FALSE(loudness.Integrated_LUFS);
    EXPECT_FALSE(loudness.Range_LU);
    EXPECT_FALSE(loudness.TruePeak_dBTP);
  }
}

// The loudness of a written file, measured afresh.
std::optional<double> IntegratedLoudness(const std::string& Path) {
  const TSound sound = ReadSound(Path);
  TLoudnessMeter meter(sound.SampleRate, sound.Channels);
  meter.Add(sound.Samples.data(), static_cast<std::int64_t>(sound.Samples.size() / sound.Channels));
  return meter.Result().Integrated_LUFS;
}

// The target moves only "Output": with a dry mix the Output reaches part of
// the signal, and more renders find it.
TEST(Render, LevelsOntoATargetLoudness) {
  const struct {
    std::vector<TParameterAssignment> Settings;
    double Target_LUFS;
  } cases[] = {
      {{{"Ratio", "8"}}, -16.0},
      {{{"Input", "24"}, {"Ratio", "100"}, {"Output", "-6"}}, -23.0},
      {{{"Ratio", "20"}, {"Mix", "40"}}, -8.0},
  };
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, kRate, 4.0);
  for (const auto& c : cases) {
    TRenderOptions options = Options(OMBREL_PLUGIN, scratch.Path("in.wav"), scratch.Path("out.wav"), c.Settings);
    options.TargetLoudness_LUFS = c.Target_LUFS;
    options.TruePeakCheck_dBTP = 0.0;
    options.Force = true;  // each case replaces the last one's output
    const TRenderSummary summary = Render(options);
    ASSERT_TRUE(summary.Output.Integrated_LUFS);
    EXPECT_NEAR(*summary.Output.Integrated_LUFS, c.Target_LUFS, 0.1);
    const std::optional<double> written = IntegratedLoudness(scratch.Path("out.wav"));
    ASSERT_TRUE(written);
    EXPECT_NEAR(*written, c.Target_LUFS, 0.1) << "target " << c.Target_LUFS;
    EXPECT_GE(summary.Renders, 2);
    ASSERT_TRUE(summary.TargetOutput_dB);

    // The Output the summary names renders the same file.
    TRenderOptions plain = Options(OMBREL_PLUGIN, scratch.Path("in.wav"), scratch.Path("plain.wav"), c.Settings);
    char output[32];
    std::snprintf(output, sizeof output, "%.2f", *summary.TargetOutput_dB);
    plain.Settings.push_back({"Output", output});
    plain.Force = true;
    Render(plain);
    EXPECT_EQ(ReadSound(scratch.Path("plain.wav")).Samples, ReadSound(scratch.Path("out.wav")).Samples)
        << "target " << c.Target_LUFS;
  }
}

TEST(Render, LeavesNoOutputWhenItFails) {
  REQUIRE_PEER(kZamCompX2);
  const struct {
    std::string Input;
    int Channels;  // of the generated input; 0: write no input
    std::string Plugin;
    TParameterAssignment Setting;
    TPrecision Precision;
  } cases[] = {
      {"in.wav", 0, kZamCompX2, {"Ratio", "4"}, TPrecision::Single},    // missing input
      {"in.wav", 3, kZamCompX2, {"Ratio", "4"}, TPrecision::Single},    // three channels
      {"in.wav", 2, kZamComp, {"Ratio", "4"}, TPrecision::Single},      // stereo into a mono plug-in
      {"in.wav", 2, kZamCompX2, {"Ratio", "0.5"}, TPrecision::Single},  // below the range
      {"in.wav", 2, kZamCompX2, {"Ratio", "4"}, TPrecision::Double},    // no 64-bit entry
  };
  for (const auto& c : cases) {
    TScratch scratch;
    if (c.Channels) WriteTestTone(scratch.Path(c.Input), c.Channels, kRate, 0.05);
    TRenderOptions options =
        Options(c.Plugin, scratch.Path(c.Input), scratch.Path("out.wav"), {c.Setting}, c.Precision);
    options.PlotPath = scratch.Path("out.png");
    EXPECT_THROW(Render(options), EHostError);
    const std::vector<std::string> left = scratch.Names();
    EXPECT_EQ(left, c.Channels ? std::vector<std::string>{c.Input} : std::vector<std::string>{});
  }
}

}  // namespace

namespace {

// Through silence the gain holds its last value instead of dropping to 0 dB.
TEST(LevelTrace, GainHoldsThroughSilence) {
  TLevelTrace Trace(1000, 1);  // 10-frame windows
  const double Loud = 0.5, Half = 0.25, Silent = 0.0;
  for (int i = 0; i < 10; ++i) Trace.Add(&Loud, &Half, 1);
  for (int i = 0; i < 20; ++i) Trace.Add(&Silent, &Silent, 1);
  const std::vector<TLevelPoint> Points = Trace.Points();
  ASSERT_EQ(Points.size(), 3u);
  EXPECT_NEAR(Points[0].Gain_dB, -6.02, 0.01);
  EXPECT_TRUE(Points[0].Audible);
  for (int i = 1; i < 3; ++i) {
    EXPECT_FALSE(Points[i].Audible);
    EXPECT_EQ(Points[i].Gain_dB, Points[0].Gain_dB);
  }
}

// Without a plot or CSV a trace keeps its extremes, not its points; they
// are the same as those of the points, an incomplete last window included.
TEST(LevelTrace, KeepsOnlyItsExtremesUnlessAskedForItsPoints) {
  const struct {
    double Input, Output;
    int Frames;
  } stretches[] = {{0.5, 0.25, 10}, {0.1, 0.2, 10}, {0.0, 0.0, 10}, {0.05, 0.01, 5}};
  TLevelTrace kept(1000, 1, true), summed(1000, 1, false);  // 10-frame windows
  for (const auto& s : stretches)
    for (int i = 0; i < s.Frames; ++i) {
      kept.Add(&s.Input, &s.Output, 1);
      summed.Add(&s.Input, &s.Output, 1);
    }
  EXPECT_TRUE(summed.Points().empty());
  const std::vector<TLevelPoint> points = kept.Points();
  ASSERT_EQ(points.size(), 4u);
  for (const TLevelTrace* trace : {&kept, &summed}) {
    const TLevelExtremes extremes = trace->Extremes();
    EXPECT_EQ(extremes.LoudestInput_dB, points[0].Input_dB);
    EXPECT_EQ(extremes.LoudestOutput_dB, points[0].Output_dB);
    EXPECT_EQ(extremes.LowestGain_dB, points[3].Gain_dB);
    EXPECT_EQ(extremes.HighestGain_dB, points[1].Gain_dB);
  }
}

}  // namespace
