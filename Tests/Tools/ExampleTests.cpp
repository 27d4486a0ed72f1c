// What vsthost's help tells a user, for every command.
#include <gtest/gtest.h>

#include "RunHost.h"
#include "TestFiles.h"

namespace {

TEST(Examples, HelpAnswersWhereverItIsAsked) {
  TScratch scratch;
  const TRun render = RunHost(scratch, "render --help");
  EXPECT_EQ(render.Status, 0);
  EXPECT_NE(render.Out.find("  --target-lufs LUFS "), std::string::npos) << render.Out;
  EXPECT_NE(render.Out.find("Exit status: 0 when all is done; 1 when"), std::string::npos) << render.Out;
  for (const std::string other : {"help render", "render in.wav -h", "render --set Ratio=4 --help"})
    EXPECT_EQ(RunHost(scratch, other).Out, render.Out) << other;
  const TRun version = RunHost(scratch, "--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "vsthost " VSTHOST_VERSION "\n");
}

}  // namespace
