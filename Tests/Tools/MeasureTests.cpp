// vsthost measure: the figures a render gives of its input, and no file written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "RunHost.h"
#include "TestFiles.h"

namespace {

// A stereo sound that gets louder over three seconds, with a louder right channel.
TSound Swell() {
  TSound sound = Sine(48000, 2, 3.0, 0.5, 440.0);
  for (std::size_t i = 0; i < sound.Samples.size(); ++i)
    sound.Samples[i] *= (i % 2 ? 1.0 : 0.5) * (0.1 + static_cast<double>(i) / sound.Samples.size());
  return sound;
}

TEST(Measure, AgreesWithTheInputFiguresOfARender) {
  TScratch scratch;
  WriteSound(scratch.Path("in.wav"), Swell());
  const TRun render = RunHost(scratch, "render " + std::string(FAKE_GAIN) + " " + scratch.Path("in.wav") + " " +
                                           scratch.Path("out.wav") + " --json");
  const TRun measure = RunHost(scratch, "measure " + scratch.Path("in.wav") + " --json");
  ASSERT_EQ(render.Status, 0) << render.Err;
  ASSERT_EQ(measure.Status, 0) << measure.Err;
  for (const std::string key : {"integratedLufs", "rangeLu", "truePeakDbtp", "frames", "sampleRate", "channels"}) {
    const std::vector<double> rendered = JsonNumbers(render.Out, key), measured = JsonNumbers(measure.Out, key);
    ASSERT_EQ(measured.size(), 1u) << key << ": " << measure.Out;
    ASSERT_FALSE(rendered.empty()) << key;
    EXPECT_EQ(measured[0], rendered[0]) << key;  // the input's: the first a render gives
  }
}

// Peak and RMS of all channels: a sine of amplitude 0.5 in both.
TEST(Measure, GivesTheSamplePeakAndRmsOfAllChannels) {
  TScratch scratch;
  WriteSound(scratch.Path("sine.wav"), Sine(48000, 2, 1.0, 0.5, 1000.0));
  const TRun run = RunHost(scratch, "measure " + scratch.Path("sine.wav") + " --json");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(JsonNumbers(run.Out, "samplePeakDbfs"), std::vector<double>{-6.02}) << run.Out;
  EXPECT_EQ(JsonNumbers(run.Out, "rmsDbfs"), std::vector<double>{-9.03}) << run.Out;
  const TRun table = RunHost(scratch, "measure " + scratch.Path("sine.wav"));
  EXPECT_NE(table.Out.find("   -6.0     -9.0\n"), std::string::npos) << table.Out;
}

// Every file's name, size and time of change, and the folder's.
std::map<std::string, std::string> Tree(const std::string& Folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder)) {
    struct stat status {};
    stat(entry.path().c_str(), &status);
    tree[entry.path()] = std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_nsec) + " " +
                         std::to_string(status.st_ctim.tv_nsec);
  }
  return tree;
}

TEST(Measure, WritesNothingInAReadOnlyFolder) {
  TScratch scratch;
  const std::string folder = scratch.Path("ro");
  std::filesystem::create_directory(folder);
  WriteSound(folder + "/a.wav", Swell());
  WriteSound(folder + "/b.flac", Sine(44100, 1, 0.5, 0.1));
  chmod(folder.c_str(), 0555);
  const std::map<std::string, std::string> before = Tree(scratch.Path(""));
  const TRun run = RunHost(scratch, "measure " + folder + "/a.wav " + folder + "/b.flac --json");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(JsonNumbers(run.Out, "done"), std::vector<double>{2}) << run.Out;
  EXPECT_EQ(Tree(scratch.Path("")), before);
  chmod(folder.c_str(), 0755);
}

TEST(Measure, ExitsWithTheStatusOfWhatFailed) {
  TScratch scratch;
  WriteSound(scratch.Path("a.wav"), Sine(44100, 1, 0.5, 0.1));
  const std::string a = scratch.Path("a.wav"), none = scratch.Path("none.wav");
  const struct {
    std::string Arguments;
    int Status;
    std::string Err;
  } cases[] = {
      {"measure " + a, 0, ""},
      {"measure " + none, 1, "vsthost: cannot read audio file " + none + ": No such file or directory\n"},
      {"measure " + a + " " + none, 1, "vsthost: cannot read audio file " + none + ": No such file or directory\n"},
      {"measure", 2, "vsthost: no files to measure; see vsthost measure --help\n"},
      {"measure " + a + " --peak", 2, "vsthost: unknown option --peak for measure (it takes --json)\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_EQ(run.Err, c.Err) << c.Arguments;
    if (c.Status == 1) {
      EXPECT_NE(run.Out.find(none + "  failed\n"), std::string::npos) << run.Out;
    }
  }
}

}  // namespace
