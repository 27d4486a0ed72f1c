// A render stopped by a signal: no temporary file left, the inputs as they
// were, the outputs finished before the signal complete, exit status 128 + N.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "RunHost.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The temporary files under a directory, at any depth.
std::vector<std::string> Temporaries(const std::string& Directory) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(Directory))
    if (entry.path().filename().string().find(".vsthost-") != std::string::npos) found.push_back(entry.path());
  return found;
}

std::map<std::string, std::string> Contents(const TScratch& Scratch, const std::vector<std::string>& Names) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : Names) contents[name] = Slurp(Scratch.Path(name));
  return contents;
}

TEST(Interruption, RemovesEveryTemporaryFileAndKeepsWhatWasFinished) {
  TScratch scratch;
  const std::vector<std::string> inputs = {"short.wav", "long1.wav", "long2.wav"};
  WriteSound(scratch.Path("short.wav"), Sine(44100, 2, 0.5, 0.1));
  for (const char* name : {"long1.wav", "long2.wav"}) WriteTestTone(scratch.Path(name), 2, 44100, 60.0);
  const std::map<std::string, std::string> before = Contents(scratch, inputs);
  // --block 4 makes the long files take long enough to be interrupted.
  const std::string batch = "render " + scratch.Path("short.wav") + " " + scratch.Path("long1.wav") + " " +
                            scratch.Path("long2.wav") + " --block 4 --jobs 1 --out-dir " + scratch.Path("out");
  const std::string single = "render " + scratch.Path("long1.wav") + " " + scratch.Path("out/one.wav") +
                             " --block 4 --plot " + scratch.Path("out/one.png") + " --csv " +
                             scratch.Path("out/one.csv");
  const struct {
    int Signal;
    std::string Arguments;
    std::vector<std::string> Finished;  // in out/, before the signal is sent
  } cases[] = {
      {SIGINT, batch, {"short.wav"}},
      {SIGTERM, batch, {"short.wav"}},
      {SIGHUP, single, {}},
      {SIGXFSZ, batch, {"short.wav"}},
  };
  for (const auto& c : cases) {
    fs::create_directory(scratch.Path("out"));
    TRunningHost host(scratch, c.Arguments);
    ASSERT_TRUE(AwaitCondition([&] {
      for (const std::string& name : c.Finished)
        if (!fs::exists(scratch.Path("out/" + name))) return false;
      return !Temporaries(scratch.Path("out")).empty();
    })) << c.Arguments;
    host.Signal(c.Signal);
    const TRun run = host.Wait();

    EXPECT_EQ(run.Status, 128 + c.Signal) << run.Err;
    EXPECT_EQ(Temporaries(scratch.Path("")), std::vector<std::string>{}) << c.Signal;
    EXPECT_EQ(Contents(scratch, inputs), before) << c.Signal;
    EXPECT_NE(run.Err.find("stopped by SIG" + std::string(sigabbrev_np(c.Signal))), std::string::npos) << run.Err;
    for (const std::string& name : c.Finished) {
      EXPECT_EQ(ReadSound(scratch.Path("out/" + name)).Samples.size(), ReadSound(scratch.Path(name)).Samples.size())
          << name << " is not complete";
      EXPECT_NE(run.Err.find(scratch.Path("out/" + name)), std::string::npos) << run.Err;
    }
    fs::remove_all(scratch.Path("out"));
  }
}

// A file-size limit stops the render with SIGXFSZ at the write that exceeds it.
TEST(Interruption, AFileSizeLimitLeavesNoPartialOutput) {
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, 44100, 10.0);
  const std::string before = Slurp(scratch.Path("in.wav"));
  const TRun run =
      RunHost(scratch, "render " + scratch.Path("in.wav") + " " + scratch.Path("out.wav"), "ulimit -f 1000;");
  EXPECT_EQ(run.Status, 128 + SIGXFSZ) << run.Err;
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"in.wav"});
  EXPECT_EQ(Slurp(scratch.Path("in.wav")), before);
}

}  // namespace
