// What vsthost's help, the README and the manual tell a user: every example
// runs as written, and the help answers for every command.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "../XvfbServer.h"
#include "RunHost.h"
#include "TestFiles.h"

namespace {

// The lines of Text that start with Prefix, each without it, continuation lines ("\" at the end) joined.
std::vector<std::string> CommandLines(const std::string& Text, const std::string& Prefix) {
  std::vector<std::string> Lines;
  std::istringstream In(Text);
  for (std::string Line; std::getline(In, Line);) {
    if (Line.rfind(Prefix, 0) != 0) continue;
    std::string Command = Line.substr(Prefix.size());
    while (!Command.empty() && Command.back() == '\\' && std::getline(In, Line)) Command.pop_back(), Command += Line;
    Lines.push_back(Command);
  }
  return Lines;
}

// The names in the "Commands" list of the overview.
std::vector<std::string> CommandNames(const std::string& Overview) {
  std::vector<std::string> Names;
  std::istringstream In(Overview.substr(Overview.find("\nCommands")));
  std::string Line;
  std::getline(In, Line);
  std::getline(In, Line);
  while (std::getline(In, Line) && Line.rfind("  ", 0) == 0) Names.push_back(Line.substr(2, Line.find(' ', 2) - 2));
  return Names;
}

// Runs one example in a fresh directory holding the files the examples name.
void RunExample(const std::string& Arguments, const std::string& Display) {
  TScratch scratch;
  for (const std::string name : {"speech.wav", "music.wav"}) WriteTestTone(scratch.Path(name), 2, 44100, 1.0);
  std::filesystem::create_directory(scratch.Path("episodes"));
  for (const std::string name : {"episodes/one.wav", "episodes/two.wav"})
    WriteTestTone(scratch.Path(name), 2, 44100, 1.0);
  const TRun run = RunHost(scratch, Arguments, "cd " + scratch.Path("") + " && DISPLAY=" + Display);
  EXPECT_EQ(run.Status, 0) << "vsthost " << Arguments << "\n" << run.Err;
}

TEST(Examples, EveryExampleOfTheHelpAndTheReadmeRuns) {
  const TXvfbServer server;
  TScratch scratch;
  const TRun overview = RunHost(scratch, "--help");
  ASSERT_EQ(overview.Status, 0);
  std::set<std::string> examples;
  for (const std::string& name : CommandNames(overview.Out)) {
    const TRun help = RunHost(scratch, name + " --help");
    EXPECT_EQ(help.Status, 0) << name;
    EXPECT_EQ(help.Out.rfind("usage: vsthost " + name + " ", 0), 0u) << help.Out;
    for (const std::string& line : CommandLines(help.Out, "  vsthost ")) examples.insert(line);
  }
  const std::vector<std::string> shown = CommandLines(overview.Out, "  vsthost ");
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), examples) << "the overview shows every example";
  const std::string readme = Slurp(std::string(OMBREL_SOURCE_DIR) + "/README.md");
  const std::vector<std::string> documented = CommandLines(readme, "    build/release/Tools/vsthost ");
  ASSERT_GE(examples.size(), 5u);
  ASSERT_GE(documented.size(), 3u);
  examples.insert(documented.begin(), documented.end());
  for (const std::string& example : examples) {
    if (example.rfind("edit", 0) == 0 && server.DisplayName().empty()) continue;  // no X server here
    RunExample(example, server.DisplayName());
  }
}

// The user manual's command lines: the lines of its <pre> blocks that start with "vsthost ".
TEST(Examples, EveryVsthostCommandOfTheManualRuns) {
  const std::string manual = Slurp(std::string(OMBREL_SOURCE_DIR) + "/docs/manual.html");
  std::vector<std::string> commands;
  for (size_t start = manual.find("<pre>"); start != std::string::npos; start = manual.find("<pre>", start + 1)) {
    const size_t end = manual.find("</pre>", start);
    std::string block = manual.substr(start, end - start);
    for (const char* tag : {"<pre>", "<code>", "</code>"})
      for (size_t at = block.find(tag); at != std::string::npos; at = block.find(tag)) block.erase(at, strlen(tag));
    for (const std::string& line : CommandLines(block, "vsthost ")) commands.push_back(line);
  }
  ASSERT_GE(commands.size(), 5u);
  for (const std::string& command : commands) RunExample(command, "");
}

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
