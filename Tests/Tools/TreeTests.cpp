// Batches of folders (--recursive) and renders that only check (--dry-run).
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "RunHost.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Every file and folder under Folder, with its size and time of change.
std::map<std::string, std::string> Tree(const std::string& Folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
    struct stat status {};
    lstat(entry.path().c_str(), &status);
    tree[fs::relative(entry.path(), Folder)] =
        std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_nsec);
  }
  return tree;
}

std::vector<std::string> Files(const std::string& Folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(Folder))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), Folder));
  std::sort(files.begin(), files.end());
  return files;
}

// in/ with three levels of audio files, a text file, a link that loops and the output folder inside it.
void WriteTree(const TScratch& Scratch) {
  fs::create_directories(Scratch.Path("in/a/b"));
  fs::create_directories(Scratch.Path("in/a/c"));
  WriteSound(Scratch.Path("in/x.wav"), Sine(44100, 2, 0.3, 0.1));
  TSound flac = Sine(48000, 1, 0.3, 0.1);
  flac.Format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  WriteSound(Scratch.Path("in/a/y.flac"), flac);
  WriteSound(Scratch.Path("in/a/b/z.wav"), Sine(44100, 1, 0.3, 0.1));
  std::ofstream(Scratch.Path("in/a/b/notes.txt")) << "not audio\n";
  fs::create_directory_symlink("../..", Scratch.Path("in/a/c/loop"));
}

TEST(Tree, MirrorsAFolderTreeOfThreeLevelsUnderTheOutputFolder) {
  TScratch scratch;
  WriteTree(scratch);
  const std::string render = "render " + std::string(FAKE_GAIN) + " --recursive " + scratch.Path("in") + " --out-dir " +
                             scratch.Path("in/out");
  const TRun first = RunHost(scratch, render);
  ASSERT_EQ(first.Status, 0) << first.Err;
  const std::vector<std::string> mirrored{"a/b/z.wav", "a/y.flac", "x.wav"};
  EXPECT_EQ(Files(scratch.Path("in/out")), mirrored);
  EXPECT_NE(first.Out.find("\na/b/z.wav "), std::string::npos) << first.Out;
  EXPECT_EQ(ReadSound(scratch.Path("in/out/a/y.flac")).Samples.size(),
            ReadSound(scratch.Path("in/a/y.flac")).Samples.size());
  const TRun again = RunHost(scratch, render + " --force");  // the outputs inside the tree are not inputs
  EXPECT_EQ(again.Status, 0) << again.Err;
  EXPECT_NE(again.Out.find("3 of 3 files rendered"), std::string::npos) << again.Out;
  EXPECT_EQ(Files(scratch.Path("in/out")), mirrored);
}

TEST(Tree, DryRunChecksAndTellsWhatItWouldWriteWritingNothing) {
  TScratch scratch;
  WriteTree(scratch);
  WriteSound(scratch.Path("taken.wav"), Sine(44100, 2, 0.1, 0.1));
  const std::string gain = std::string(FAKE_GAIN) + " ", x = scratch.Path("in/x.wav") + " ";
  const struct {
    std::string Arguments;
    int Status;
    std::string Out;
  } cases[] = {
      {"render " + gain + x + scratch.Path("o.flac"), 0,
       "would write " + scratch.Path("o.flac") + " (FLAC 24-bit) from " + scratch.Path("in/x.wav") + "\n"},
      {"render " + gain + x + scratch.Path("o.mp3"), 1, "0 of 1 files would be rendered"},
      {"render " + gain + x + scratch.Path("taken.wav"), 1, "0 of 1 files would be rendered"},
      {"render " + gain + "--recursive " + scratch.Path("in") + " --out-dir " + scratch.Path("new/out"), 0,
       "would write " + scratch.Path("new/out/a/b/z.wav") + " (WAV 32-bit float) from " + scratch.Path("in/a/b/z.wav")},
      {"render " + gain + x + scratch.Path("in/a/y.flac") + " --out-dir " + scratch.Path("in/a"), 1,
       "1 of 2 files would be rendered"},
      {"render " + gain + x + "--set Gain=9 " + scratch.Path("o.wav"), 1, ""},
  };
  const std::map<std::string, std::string> before = Tree(scratch.Path(""));
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments + " --dry-run");
    EXPECT_EQ(run.Status, c.Status) << c.Arguments << ": " << run.Err;
    EXPECT_NE(run.Out.find(c.Out), std::string::npos) << run.Out;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), c.Status) << run.Err;
    EXPECT_EQ(Tree(scratch.Path("")), before) << c.Arguments;
  }
}

// A report's first failed file: {"status": "failed", ..., "error": "..."}.
std::string FailedEntry(const std::string& Json) {
  const std::size_t at = Json.find("{\"status\": \"failed\"");
  return at == std::string::npos ? "" : Json.substr(at, Json.find('}', at) + 1 - at);
}

// Files that the render refuses only once it has opened them: a dry run fails them as the render does.
TEST(Tree, DryRunFailsTheFilesTheRenderRefusesBeforeItsFirstBlock) {
  REQUIRE_PEER(kZamComp);
  TScratch scratch;
  WriteSound(scratch.Path("six.wav"), Sine(44100, 6, 0.1, 0.1));
  WriteSound(scratch.Path("st.wav"), Sine(44100, 2, 0.1, 0.1));
  WriteSound(scratch.Path("slow.wav"), Sine(8, 1, 10, 0.1));         // too slow to measure its loudness
  WriteSound(scratch.Path("fast.wav"), Sine(700000, 1, 0.01, 0.1));  // too fast for FLAC
  const std::string gain = std::string(FAKE_GAIN) + " ", st = scratch.Path("st.wav") + " ";
  const std::string cases[] = {
      "render " + gain + scratch.Path("six.wav") + " " + scratch.Path("o.wav"),
      "render " + gain + scratch.Path("six.wav") + " " + st + "--out-dir " + scratch.Path("d"),
      "render " + kZamComp + " " + st + scratch.Path("o.wav"),
      "render " + gain + scratch.Path("slow.wav") + " " + scratch.Path("o.wav"),
      "render " + gain + scratch.Path("fast.wav") + " " + scratch.Path("o.flac"),
      "render " + gain + st + scratch.Path("fast.wav") + " --format flac --out-dir " + scratch.Path("d"),
  };
  for (const std::string& c : cases) {
    const std::map<std::string, std::string> before = Tree(scratch.Path(""));
    const TRun dryText = RunHost(scratch, c + " --dry-run"), dryJson = RunHost(scratch, c + " --dry-run --json");
    EXPECT_EQ(Tree(scratch.Path("")), before) << c;
    const TRun realText = RunHost(scratch, c), realJson = RunHost(scratch, c + " --json --force");
    const std::string failed = FailedEntry(realJson.Out);
    ASSERT_NE(failed, "") << c << "\n" << realJson.Out;
    const std::size_t from = failed.find("\"error\": \"") + 10;
    const std::string error = failed.substr(from, failed.size() - 2 - from);
    EXPECT_EQ(FailedEntry(dryJson.Out), failed) << c << "\n" << dryJson.Out;
    EXPECT_EQ(JsonNumbers(dryJson.Out, "failed"), JsonNumbers(realJson.Out, "failed")) << dryJson.Out;
    for (const TRun* run : {&dryText, &dryJson, &realText}) {
      EXPECT_EQ(run->Status, realJson.Status) << c;
      EXPECT_NE(run->Err.find("vsthost: " + error + "\n"), std::string::npos) << c << "\n" << run->Err;
    }
    EXPECT_NE(dryText.Out.find("files would be rendered"), std::string::npos) << dryText.Out;
    std::filesystem::remove_all(scratch.Path("d"));
  }
}

TEST(Tree, TakesAFolderOnlyWithRecursiveAndOutDir) {
  TScratch scratch;
  WriteTree(scratch);
  const std::string render = "render " + std::string(FAKE_GAIN) + " " + scratch.Path("in");
  const TRun without = RunHost(scratch, render + " --out-dir " + scratch.Path("out"));
  EXPECT_EQ(without.Status, 1);
  EXPECT_NE(without.Err.find("cannot read audio file " + scratch.Path("in") + ": Is a directory"), std::string::npos)
      << without.Err;
  const TRun single = RunHost(scratch, render + " " + scratch.Path("o.wav") + " --recursive");
  EXPECT_EQ(single.Status, 2);
  EXPECT_EQ(single.Err, "vsthost: --recursive needs --out-dir\n");
  fs::create_directory(scratch.Path("empty"));
  const TRun empty = RunHost(scratch, "render " + std::string(FAKE_GAIN) + " --recursive " + scratch.Path("empty") +
                                          " --out-dir " + scratch.Path("out"));
  EXPECT_EQ(empty.Status, 1);
  EXPECT_EQ(empty.Err, "vsthost: no audio files in the folder " + scratch.Path("empty") + "\n");
}

}  // namespace
