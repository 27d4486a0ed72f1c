// A disk that fills up during a render: every write and the final close of
// every output is checked, so the render fails naming the file and the cause,
// and leaves nothing behind; a batch fails the file that did not fit and
// keeps the others.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <filesystem>

#include "RunHost.h"
#include "SmallDisk.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const std::string& Directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Render(const std::string& In, const std::string& Out, const std::string& Options = "") {
  return "render " + std::string(FAKE_GAIN) + " " + In + " " + Out + " " + Options;
}

// The disk is too small for one file by Short pages: one page short fails the
// last write, which a FLAC file makes only when it is closed; half a file
// fails in the middle.
TEST(WriteFailure, AFullDiskFailsTheRenderNamingTheCauseAndLeavesNothing) {
  TScratch scratch;
  const std::string in = scratch.Path("in.wav");
  WriteSound(in, Sine(44100, 2, 2.0, 0.3));
  const std::string input = Slurp(in);
  fs::create_directory(scratch.Path("ref"));
  for (const char* audio : {"out.flac", "out.aiff"})
    ASSERT_EQ(RunHost(scratch, Render(in, scratch.Path("ref/") + audio)).Status, 0);
  ASSERT_EQ(
      RunHost(scratch, Render(in, scratch.Path("ref/out.wav"),  // the render the plot and CSV cases make
                              "--plot " + scratch.Path("ref/levels.png") + " --csv " + scratch.Path("ref/levels.csv")))
          .Status,
      0);

  const struct {
    std::string OnDisk;  // the file the small disk is to hold
    bool Half;           // else one page short
  } cases[] = {
      {"out.flac", false}, {"out.flac", true}, {"out.wav", false},    {"out.wav", true},
      {"out.aiff", false}, {"out.aiff", true}, {"levels.png", false}, {"levels.csv", false},
  };
  for (const auto& c : cases) {
    const std::size_t pages = PagesFor(fs::file_size(scratch.Path("ref/" + c.OnDisk)));
    const TSmallDisk disk(scratch.Path("disk"), c.Half ? pages / 2 : pages - 1);
    REQUIRE_SMALL_DISK(disk);
    const bool audio = c.OnDisk.rfind("out.", 0) == 0;
    const std::string side = c.OnDisk.substr(c.OnDisk.size() - 3) == "png" ? "--plot " : "--csv ";
    const TRun run = RunHost(scratch, audio ? Render(in, disk.Path(c.OnDisk))
                                            : Render(in, scratch.Path("out.wav"), side + disk.Path(c.OnDisk)));

    EXPECT_EQ(run.Status, 1) << c.OnDisk;
    EXPECT_EQ(run.Err, "vsthost: cannot write " + disk.Path(c.OnDisk) + ": No space left on device\n") << c.OnDisk;
    EXPECT_EQ(run.Out, "") << c.OnDisk;
    EXPECT_EQ(NamesIn(disk.Path("")), std::vector<std::string>{}) << c.OnDisk;
    EXPECT_EQ(NamesIn(scratch.Path("")), (std::vector<std::string>{"disk", "in.wav", "ref"})) << c.OnDisk;
    EXPECT_EQ(Slurp(in), input);
  }
}

TEST(WriteFailure, ABatchOntoAFullDiskFailsTheFileThatDoesNotFitAndKeepsTheOthers) {
  TScratch scratch;
  const std::vector<std::string> names = {"one.wav", "two.aiff", "three.flac"};
  const int formats[] = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
                         SF_FORMAT_FLAC | SF_FORMAT_PCM_24};
  fs::create_directories(scratch.Path("in"));
  fs::create_directories(scratch.Path("ref"));
  std::string inputs;
  std::vector<std::string> before;
  std::size_t pages = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    TSound sound = Sine(44100, 2, 1.0 + i, 0.2);
    sound.Format = formats[i];
    const std::string in = scratch.Path("in/" + names[i]);
    WriteSound(in, sound);
    before.push_back(Slurp(in));
    inputs += in + " ";
    ASSERT_EQ(RunHost(scratch, Render(in, scratch.Path("ref/" + names[i]))).Status, 0);
    pages += PagesFor(fs::file_size(scratch.Path("ref/" + names[i])));
  }
  const TSmallDisk disk(scratch.Path("disk"), pages - 1);  // the last file, a FLAC, fails at its close
  REQUIRE_SMALL_DISK(disk);
  const TRun run =
      RunHost(scratch, "render " + std::string(FAKE_GAIN) + " " + inputs + "--out-dir " + disk.Path("") + " --jobs 1");

  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_NE(run.Err.find(scratch.Path("in/three.flac") + ": cannot write " + disk.Path("three.flac") +
                         ": No space left on device\n"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("vsthost: 1 of 3 files failed\n"), std::string::npos) << run.Err;
  EXPECT_EQ(NamesIn(disk.Path("")), (std::vector<std::string>{"one.wav", "two.aiff"}));
  for (const std::string name : {"one.wav", "two.aiff"})
    EXPECT_EQ(ReadSound(disk.Path(name)).Samples, ReadSound(scratch.Path("ref/" + name)).Samples) << name;
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Slurp(scratch.Path("in/" + names[i])), before[i]);
}

}  // namespace
