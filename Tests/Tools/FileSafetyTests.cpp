// What vsthost refuses before any work: an output that would replace an
// input or another output (by identity: links and spellings seen through), an
// existing file without --force, and files it cannot use, each named with
// its real cause. No input is ever changed.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "RunHost.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Every file under the scratch directory (links as links) with its content.
std::map<std::string, std::string> Tree(const TScratch& Scratch) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(Scratch.Path(""))) {
    const std::string name = entry.path().string();
    if (name.find("/.std") != std::string::npos) continue;
    tree[name] = entry.is_symlink()     ? "-> " + fs::read_symlink(entry.path()).string()
                 : entry.is_directory() ? "folder"
                                        : Slurp(name);
  }
  return tree;
}

// A 24-bit mono original, the same in two folders, a link and a hard link to
// it, an MP3, a folder and an existing picture.
void WriteFiles(const TScratch& Scratch) {
  TSound original = Sine(44100, 1, 0.2, 0.5);
  original.Format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  for (const char* name : {"in.wav", "glob/x.wav", "glob/y.wav", "other/x.wav"}) {
    fs::create_directories(fs::path(Scratch.Path(name)).parent_path());
    WriteSound(Scratch.Path(name), original);
  }
  fs::create_symlink(Scratch.Path("in.wav"), Scratch.Path("link.wav"));
  fs::create_hard_link(Scratch.Path("in.wav"), Scratch.Path("hard.wav"));
  original.Format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  WriteSound(Scratch.Path("in.mp3"), original);
  fs::create_directory(Scratch.Path("folder"));
  std::ofstream(Scratch.Path("old.png")) << "an earlier plot\n";
}

TEST(FileSafety, RefusesBeforeAnyWorkAndNamesTheRealCause) {
  TScratch scratch;
  WriteFiles(scratch);
  const std::map<std::string, std::string> before = Tree(scratch);
  const auto at = [&](const std::string& name) { return std::string(" ").append(scratch.Path(name)); };
  const std::string in = at("in.wav"), fresh = at("new.wav"), dir = " --out-dir" + at("d");
  const struct {
    std::string Arguments, Message;
    int Status;
  } cases[] = {
      // A shell's glob: the second file is not taken as the output, nor the first of three as the plug-in.
      {"render" + at("glob/x.wav") + at("glob/y.wav"), scratch.Path("glob/y.wav") + " exists; give --force", 1},
      {"render" + at("glob/x.wav") + at("glob/y.wav") + in, "not 3 files; to render several files, use --out-dir", 2},
      // An output onto an input, however it is named.
      {"render" + in + in + " --force", scratch.Path("in.wav") + " would be replaced by its own output", 1},
      {"render" + in + at("./in.wav") + " --force", "would be replaced by its own output", 1},
      {"render" + in + at("link.wav") + " --force", "would be replaced by its own output", 1},
      {"render" + in + at("hard.wav") + " --force", "would be replaced by its own output", 1},
      {"render" + in + fresh + " --plot" + in, "would be replaced by its own plot", 1},
      {"render" + in + fresh + " --csv" + at("folder/../in.wav"), "would be replaced by its own CSV", 1},
      {"render" + at("glob/x.wav") + " --out-dir" + at("glob") + " --force", "would be replaced by its own output", 1},
      // An output onto another output.
      {"render" + in + fresh + " --plot" + fresh, "would be written twice, as the output", 1},
      {"render" + in + fresh + " --plot" + at("p.png") + " --csv" + at("folder/../p.png"),
       "would be written twice, as the plot", 1},
      {"render" + at("glob/x.wav") + at("other/x.wav") + dir, "two inputs are named x.wav", 1},
      // An existing file without --force.
      {"render" + in + fresh + " --plot" + at("old.png"), scratch.Path("old.png") + " exists; give --force", 1},
      {"render" + at("glob/x.wav") + " --out-dir" + at("other"), "other/x.wav exists; give --force", 1},
      // Files that cannot be used, named with the cause.
      {"render" + at("folder") + fresh, "cannot read audio file " + scratch.Path("folder") + ": Is a directory", 1},
      {"render" + at("folder") + dir, "cannot read audio file " + scratch.Path("folder") + ": Is a directory", 1},
      {"render" + at("in.mp3") + dir + " --bits float", "in.mp3: FLAC holds --bits 8, 16 or 24, not float", 1},
      {"render" + in + fresh + " --csv" + at("folder"), "cannot write " + scratch.Path("folder") + ": Is a directory",
       1},
      {"render" + in + fresh + " --csv" + at("folder") + " --force", "cannot write " + scratch.Path("folder"), 1},
      {"render" + in + at("none/new.wav"), "cannot write " + scratch.Path("none/new.wav") + ": No such file", 1},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_EQ(run.Err.rfind("vsthost: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Arguments << "\n" << run.Err;
    fs::remove_all(scratch.Path("d"));
    EXPECT_EQ(Tree(scratch), before) << c.Arguments << " changed or left a file";
  }
}

TEST(FileSafety, ReplacesAnExistingFileWithForceAndSaysSo) {
  TScratch scratch;
  WriteSound(scratch.Path("in.wav"), Sine(44100, 2, 0.2, 0.1));
  WriteSound(scratch.Path("out.wav"), Sine(44100, 1, 0.1, 0.1));
  fs::create_directory(scratch.Path("d"));
  WriteSound(scratch.Path("d/in.wav"), Sine(44100, 1, 0.1, 0.1));
  const std::string input = Slurp(scratch.Path("in.wav"));
  const struct {
    std::string Arguments, Output, Summary;
  } cases[] = {
      {"render " + scratch.Path("in.wav") + " " + scratch.Path("out.wav") + " --force", "out.wav",
       "--force: replaced the existing " + scratch.Path("out.wav") + "\n"},
      {"render " + scratch.Path("in.wav") + " --out-dir " + scratch.Path("d") + " --force", "d/in.wav",
       "1 of 1 files rendered into " + scratch.Path("d") + ", replacing 1 existing file(s) (--force)\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find(c.Summary), std::string::npos) << run.Out;
    EXPECT_EQ(ReadSound(scratch.Path(c.Output)).Channels, 2) << c.Output << " was not replaced";
    EXPECT_EQ(Slurp(scratch.Path("in.wav")), input);
  }
}

}  // namespace
