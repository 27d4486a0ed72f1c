// The summary describes the audio a render wrote: figures measured on the
// samples as the output's format holds them, with clipped samples counted and
// warned of; an input with samples that are not finite refused unless asked;
// an input shorter than its header said rendered with a warning.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "AudioFile.h"
#include "IntegerSamples.h"
#include "Loudness.h"
#include "RunHost.h"
#include "TestFiles.h"

namespace {

std::string Render(const std::string& In, const std::string& Out, const std::string& Options) {
  return "render " + std::string(FAKE_GAIN) + " " + In + " " + Out + " --json " + Options;
}

TEST(WrittenAudio, TheFiguresMeasureTheSamplesTheFileHolds) {
  const struct {
    std::string Output, Gain;
    bool Clips;
  } cases[] = {
      {"loud.flac", "2", true},  // 1.8 peak: FLAC's integers clip it
      {"quiet.flac", "0.5", false},
      {"loud.wav", "2", false},  // float holds it
  };
  TScratch scratch;
  const std::string in = scratch.Path("in.wav");
  WriteSound(in, Sine(44100, 2, 3.0, 0.9));
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, Render(in, scratch.Path(c.Output), "--set Gain=" + c.Gain));
    ASSERT_EQ(run.Status, 0) << run.Err;

    const TSound out = ReadSound(scratch.Path(c.Output));
    TLoudnessMeter meter(out.SampleRate, out.Channels);
    meter.Add(out.Samples.data(), static_cast<std::int64_t>(out.Samples.size() / out.Channels));
    const TLoudness written = meter.Result();
    ASSERT_EQ(JsonNumbers(run.Out, "integratedLufs").size(), 2u) << run.Out;
    EXPECT_NEAR(JsonNumbers(run.Out, "integratedLufs")[1], *written.Integrated_LUFS, 0.005) << c.Output;
    EXPECT_NEAR(JsonNumbers(run.Out, "truePeakDbtp")[1], *written.TruePeak_dBTP, 0.005) << c.Output;

    const double clipped = static_cast<double>(std::count_if(
        out.Samples.begin(), out.Samples.end(), [](double s) { return s == -1.0 || s == 8388607.0 / 8388608; }));
    EXPECT_EQ(JsonNumbers(run.Out, "clippedSamples"), std::vector<double>{clipped}) << c.Output;
    EXPECT_EQ(clipped > 0, c.Clips) << c.Output;
    const std::string warning = "vsthost: warning: " + scratch.Path(c.Output) + ": " +
                                std::to_string(static_cast<long long>(clipped)) + " samples lay beyond full scale";
    EXPECT_EQ(run.Err.find(warning) != std::string::npos, c.Clips) << run.Err;
  }
}

TEST(WrittenAudio, RefusesAnInputWithNonFiniteSamplesUnlessAllowed) {
  TScratch scratch;
  const std::string in = scratch.Path("in.wav"), out = scratch.Path("out.wav");
  TSound sound = Sine(44100, 2, 1.0, 0.5);
  for (int i = 0; i < 910; ++i) sound.Samples[1000 + 7 * i] = std::numeric_limits<double>::quiet_NaN();
  sound.Samples[5] = std::numeric_limits<double>::infinity();
  sound.Samples[6] = -std::numeric_limits<double>::infinity();
  WriteSound(in, sound);
  const std::string input = Slurp(in);

  const TRun refused = RunHost(scratch, Render(in, out, ""));
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Err, "vsthost: " + in +
                             " holds 912 samples that are not finite (NaN or infinity); nothing written "
                             "(--allow-non-finite renders them as they are)\n");
  EXPECT_NE(refused.Out.find("\"status\": \"failed\""), std::string::npos) << refused.Out;  // --json reports it
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"in.wav"});

  const TRun allowed = RunHost(scratch, Render(in, out, "--allow-non-finite"));
  EXPECT_EQ(allowed.Status, 0) << allowed.Err;
  EXPECT_EQ(JsonNumbers(allowed.Out, "nonFiniteInputSamples"), std::vector<double>{912}) << allowed.Out;
  EXPECT_NE(allowed.Err.find("vsthost: warning: " + in + ": 912 samples are not finite"), std::string::npos)
      << allowed.Err;
  EXPECT_EQ(ReadSound(out).Samples.size(), sound.Samples.size());
  EXPECT_EQ(Slurp(in), input);
}

// FLAC's header tells the length up front; a file cut short keeps saying it.
TEST(WrittenAudio, WarnsOfAnInputShorterThanItsHeader) {
  TScratch scratch;
  const std::string in = scratch.Path("in.flac"), out = scratch.Path("out.wav");
  TSound sound = Sine(44100, 2, 227842.0 / 44100, 0.5);
  sound.Format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  WriteSound(in, sound);
  std::filesystem::resize_file(in, std::filesystem::file_size(in) / 3);
  const std::string input = Slurp(in);

  const TRun run = RunHost(scratch, Render(in, out, ""));
  ASSERT_EQ(run.Status, 0) << run.Err;
  SF_INFO info{};
  SNDFILE* written = sf_open(out.c_str(), SFM_READ, &info);
  ASSERT_NE(written, nullptr);
  sf_close(written);
  EXPECT_GT(info.frames, 0);
  EXPECT_LT(info.frames, 227842);
  EXPECT_EQ(JsonNumbers(run.Out, "frames"), std::vector<double>{static_cast<double>(info.frames)}) << run.Out;
  EXPECT_EQ(JsonNumbers(run.Out, "framesDeclared"), std::vector<double>{227842}) << run.Out;
  const std::string warning =
      in + ": its header declares 227842 frames, but only " + std::to_string(info.frames) + " could be read";
  EXPECT_EQ(run.Err.rfind("vsthost: warning: " + warning, 0), 0u) << run.Err;
  EXPECT_NE(run.Out.find("\"warnings\": [\"" + warning), std::string::npos) << run.Out;
  EXPECT_EQ(Slurp(in), input);
}

// Handing libsndfile the quantised samples writes the very file the samples
// themselves do (with clipping on, as vsthost writes), so measuring them
// measures the file.
TEST(IntegerSamples, AreWhatLibsndfileWritesIntoA24BitFlacFile) {
  // Full scale and beyond, ties and the ends, in 24-bit steps; infinities; a sine beyond full scale.
  std::vector<double> samples = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double steps :
       {8388608.0, -8388608.0, 12582912.0, -12582912.0, 0.5, 1.5, -2.5, 8388606.5, 8388607.5, -8388608.5})
    samples.push_back(steps / 8388608);
  for (int i = 0; i < 100000; ++i) samples.push_back(1.3 * std::sin(i * 0.7137));
  TScratch scratch;
  const std::string path = scratch.Path("raw.flac");
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  ASSERT_EQ(sf_writef_double(file, samples.data(), static_cast<sf_count_t>(samples.size())),
            static_cast<sf_count_t>(samples.size()));
  ASSERT_EQ(sf_close(file), 0);

  std::vector<double> quantised = samples;
  EXPECT_GT(TIntegerSamples(24).Quantise(quantised.data(), static_cast<std::int64_t>(quantised.size())), 0);
  EXPECT_EQ(ReadSound(path).Samples, quantised);
}

// The figures measure the block as Write leaves it: in every word the file
// holds exactly those values, dithered, rounded and clipped.
TEST(AudioWriter, LeavesInTheBlockWhatTheFileHoldsInEveryWord) {
  const struct {
    int Format, Bits;
  } cases[] = {
      {SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 8},   {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16},
      {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},  {SF_FORMAT_WAVEX | SF_FORMAT_PCM_U8, 8},
      {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 16}, {SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 24},
      {SF_FORMAT_WAVEX | SF_FORMAT_PCM_32, 32}, {SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 0},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8},   {SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 32},
      {SF_FORMAT_AIFF | SF_FORMAT_DOUBLE, 0},
  };
  TScratch scratch;
  for (const auto& c : cases) {
    std::vector<double> block;
    for (int i = 0; i < 20000; ++i) block.push_back(1.3 * std::sin(i * 0.7137));  // beyond full scale
    const std::string path = scratch.Path("out" + std::to_string(c.Format));
    TAudioWriter writer(path, {c.Format, c.Bits, ""}, 44100, 2);
    EXPECT_EQ(writer.Write(block.data(), static_cast<std::int64_t>(block.size() / 2)) > 0, c.Bits > 0);
    writer.Commit();
    EXPECT_EQ(ReadSound(path).Samples, block) << std::hex << c.Format;
  }
}

}  // namespace
