// Rendering many files at once: every readable file levelled, the others
// reported, the outputs the same as single renders, nothing half-written.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Batch.h"
#include "Render.h"
#include "RunHost.h"
#include "TextCells.h"
#include "TestFiles.h"

namespace {

// Nine readable files of different kinds and one that is not audio.
std::vector<std::string> WriteInputs(const TScratch& Scratch) {
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) {
    const int channels = i % 3 == 0 ? 1 : 2, rate = i % 2 ? 48000 : 44100;
    const std::string name = "in" + std::to_string(i) + (i == 4 ? ".flac" : ".wav");
    TSound sound = Sine(rate, channels, 0.8 + 0.3 * i, std::pow(10.0, -(6.0 + 3 * i) / 20), 300.0 + 110 * i);
    if (i % 4 == 1) std::reverse(sound.Samples.begin(), sound.Samples.end());             // ends loud, after a fade in
    for (std::size_t f = 0; f < sound.Samples.size() / 2; ++f) sound.Samples[f] *= 0.05;  // a quiet first half
    if (i == 4) sound.Format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    WriteSound(Scratch.Path(name), sound);
    names.push_back(name);
  }
  std::ofstream(Scratch.Path("notes.wav")) << "not audio\n";
  names.insert(names.begin() + 5, "notes.wav");
  return names;
}

TEST(Batch, LevelsTheReadableFilesReportsTheOtherAndMatchesSingleRenders) {
  const struct {
    std::vector<TParameterAssignment> Settings;
    std::optional<double> Target_LUFS;
  } cases[] = {
      {{{"Input", "12"}, {"Ratio", "8"}, {"Attack", "1"}}, std::nullopt},
      {{{"Input", "12"}, {"Ratio", "8"}}, -20.0},
  };
  TScratch scratch;
  const std::vector<std::string> names = WriteInputs(scratch);
  for (const auto& c : cases) {
    std::string arguments = "render " + std::string(OMBREL_PLUGIN);
    for (const std::string& name : names) arguments += " " + scratch.Path(name);
    for (const TParameterAssignment& s : c.Settings) arguments += " --set " + s.Name + "=" + s.Value;
    if (c.Target_LUFS) arguments += " --target-lufs " + std::to_string(*c.Target_LUFS);
    arguments += " --out-dir " + scratch.Path("out") + " --jobs 3";
    const TRun run = RunHost(scratch, arguments);

    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::string failure = "vsthost: cannot read audio file " + scratch.Path("notes.wav") + ": ";
    EXPECT_NE(run.Err.find(failure), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find(failure), run.Err.rfind(failure)) << "reported twice: " << run.Err;
    EXPECT_EQ(run.Err.find("notes.wav failed"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("vsthost: 1 of 10 files failed\n"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("notes.wav  failed\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("9 of 10 files rendered into"), std::string::npos) << run.Out;

    std::vector<std::string> written, levelled;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("out")))
      written.push_back(entry.path().filename());
    for (const std::string& name : names)
      if (name != "notes.wav") levelled.push_back(name);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, levelled);

    for (const std::string& name : levelled) {
      TRenderOptions alone;
      alone.PluginPath = OMBREL_PLUGIN;
      alone.Settings = c.Settings;
      alone.TargetLoudness_LUFS = c.Target_LUFS;
      alone.InputPath = scratch.Path(name);
      alone.OutputPath = scratch.Path("single-" + name);
      alone.Force = true;  // each case replaces the last one's single renders
      Render(alone);
      const TSound batch = ReadSound(scratch.Path("out/" + name)), single = ReadSound(scratch.Path("single-" + name));
      EXPECT_EQ(batch.Format, single.Format) << name;
      EXPECT_EQ(batch.SampleRate, single.SampleRate) << name;
      EXPECT_EQ(batch.Channels, single.Channels) << name;
      EXPECT_TRUE(batch.Samples == single.Samples) << name;
    }
    std::filesystem::remove_all(scratch.Path("out"));
  }
}

// The table shows the output's true peak alone; only JSON reports the input's, so only then is it measured.
TEST(Batch, MeasuresTheInputsTruePeakOnlyWhereReported) {
  TScratch scratch;
  WriteSound(scratch.Path("a.wav"), Sine(44100, 2, 0.5, 0.1));
  for (const bool json : {false, true}) {
    TBatchOptions options;
    options.Settings.PluginPath = FAKE_GAIN;
    options.InputPaths = {scratch.Path("a.wav")};
    options.OutputDirectory = scratch.Path("out");
    options.Json = json;
    options.Force = true;  // the second run replaces the first one's output
    const std::vector<TBatchResult> results = RenderBatch(options);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Summary) << results[0].Error;
    EXPECT_EQ(results[0].Summary->Input.TruePeak_dBTP.has_value(), json);
    EXPECT_TRUE(results[0].Summary->Output.TruePeak_dBTP);
  }
}

TEST(Batch, RefusesToReplaceAnInputAndGoesOn) {
  TScratch scratch;
  WriteSound(scratch.Path("a.wav"), Sine(44100, 2, 0.5, 0.1));
  std::filesystem::create_directory(scratch.Path("other"));
  WriteSound(scratch.Path("other/b.wav"), Sine(44100, 2, 0.5, 0.1));
  const std::string before = Slurp(scratch.Path("a.wav"));
  const TRun run = RunHost(scratch, "render " + std::string(FAKE_GAIN) + " " + scratch.Path("a.wav") + " " +
                                        scratch.Path("other/b.wav") + " --out-dir " + scratch.Path(""));
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("a.wav would be replaced by its own output; choose another --out-dir"), std::string::npos)
      << run.Err;
  EXPECT_EQ(Slurp(scratch.Path("a.wav")), before);
  EXPECT_EQ(ReadSound(scratch.Path("b.wav")).Samples, ReadSound(scratch.Path("other/b.wav")).Samples);
}

// Every line of the table is as wide on a terminal, whatever the names' characters.
TEST(Batch, KeepsTheTablesColumnsWithNamesOfWideAndAccentedCharacters) {
  TScratch scratch;
  const std::string names[] = {"a.wav", "Café Ünïcødé 日本.wav", "Cafe\u0301.wav"};
  std::string arguments = "render " + std::string(FAKE_GAIN);
  for (const std::string& name : names) {
    WriteSound(scratch.Path(name), Sine(44100, 1, 0.2, 0.1));
    arguments += " '" + scratch.Path(name) + "'";
  }
  const TRun run = RunHost(scratch, arguments + " --out-dir " + scratch.Path("out"));
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::istringstream table(run.Out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(table, line) && lines.size() < 4;) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << run.Out;
  for (const std::string& line : lines) EXPECT_EQ(TextCells(line), TextCells(lines[0])) << run.Out;
}

TEST(TextCells, CountsTheCellsATerminalShows) {
  const struct {
    std::string Text;
    std::size_t Cells;
  } cases[] = {
      {"", 0},     {"a.wav", 5},     {"Café", 4}, {"Cafe\u0301", 4}, {"日本", 4}, {"Café Ünïcødé 日本.wav", 21},
      {"\xff", 1}, {"a\xe6\x97", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(TextCells(c.Text), c.Cells) << c.Text;
  EXPECT_EQ(PaddedToCells("日本", 6), "日本  ");
  EXPECT_EQ(PaddedToCells("日本", 3), "日本");
}

// A failed open leaves its error in one variable of libsndfile that the
// next open on any thread clears: each failure in a parallel batch must
// still name its own cause. (WAV files named .flac are read as WAV, and FLAC,
// which --format asks for, cannot be written at 700 kHz.)
TEST(Batch, NamesEachFailuresOwnCauseWhileOtherFilesOpen) {
  TScratch scratch;
  std::string arguments = "render " + std::string(FAKE_GAIN);
  constexpr int kPairs = 32;
  for (int i = 0; i < kPairs; ++i) {
    const std::string fast = "ok" + std::to_string(i) + ".wav", odd = "odd" + std::to_string(i) + ".flac";
    WriteSound(scratch.Path(fast), Sine(44100, 1, 0.05, 0.1));
    WriteSound(scratch.Path(odd), Sine(700000, 1, 0.01, 0.1));
    arguments.append(" ").append(scratch.Path(fast)).append(" ").append(scratch.Path(odd));
  }
  const TRun run = RunHost(scratch, arguments + " --format flac --jobs 8 --out-dir " + scratch.Path("out"));
  EXPECT_EQ(run.Status, 1);
  for (int i = 0; i < kPairs; ++i)
    EXPECT_NE(run.Err.find("cannot write " + scratch.Path("out/odd" + std::to_string(i) + ".flac") +
                           ": Error : flac does not support this sample rate"),
              std::string::npos)
        << run.Err;
  EXPECT_EQ(run.Err.find("No Error"), std::string::npos) << run.Err;
}

}  // namespace
