// The executable as a user runs it: exit status, output and one-line errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../XvfbServer.h"
#include "InfoFormat.h"
#include "RunHost.h"
#include "TestFiles.h"

namespace {

TEST(CommandLine, AnswersBadInputWithOneLineAndNoOutput) {
  REQUIRE_PEER(kZamCompX2);
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, 44100, 0.05);
  std::ofstream(scratch.Path("text.wav")) << "not audio\n";
  const std::string in = scratch.Path("in.wav"), out = scratch.Path("out.wav");
  const struct {
    std::string Arguments, Message;
    int Status;
  } cases[] = {
      {"render " + kZamCompX2 + " " + scratch.Path("none.wav") + " " + out, "cannot read audio file", 1},
      {"render " + kZamCompX2 + " " + scratch.Path("text.wav") + " " + out, "cannot read audio file", 1},
      {"render " + kZamCompX2 + " " + in + " " + scratch.Path("out.mp3"), "unsupported output format \".mp3\"", 1},
      {"render /etc/hostname " + in + " " + out, "cannot load plug-in /etc/hostname", 1},
      {"render " + std::string(FAKE_BAD_MAGIC) + " " + in + " " + out, "is not a VST 2.4 plug-in", 1},
      {"render " + kZamCompX2 + " " + in + " " + out + " --set Volume=3", "unknown parameter \"Volume\"", 1},
      {"render " + kZamCompX2 + " " + in + " " + out + " --set Ratio=99", "cannot take the value \"99\"", 1},
      {"render " + kZamCompX2 + " " + in + " " + out + " --block 0", "--block expects a number from 1", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --precision 16", "--precision expects 32 or 64", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --format mp3", "--format expects wav, flac, aiff or ogg", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --bits 12", "--bits expects 8, 16, 24, 32, float or", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --format flac", "out.wav names WAV but --format asks for", 1},
      {"render " + kZamCompX2 + " " + in + " " + scratch.Path("o.flac") + " --bits float", "FLAC holds --bits 8, 16",
       1},
      {"render " + in, "wrong number of arguments for render", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --jobs 2", "--jobs needs --out-dir", 2},
      {"render " + in + " --out-dir " + scratch.Path("d") + " --plot p.png", "cannot be used with --out-dir", 2},
      {"render " + kZamCompX2 + " --out-dir " + scratch.Path("d"), "no input files for render --out-dir", 2},
      {"render " + kZamCompX2 + " " + in + " " + in + " --out-dir " + scratch.Path("d"), "two inputs are named in.wav",
       1},
      {"render " + kZamCompX2 + " " + in + " --out-dir " + scratch.Path("d") + " --set Volume=3",
       "unknown parameter \"Volume\"", 1},
      {"info " + kZamCompX2 + " --colour", "unknown option --colour for info (it takes --json)", 2},
      {"bench " + kZamCompX2 + " --signal pink", "unknown signal \"pink\"", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --set Ratio", "--set expects Name=Value", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --set Attack=0,5", "write the decimal point", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --set Ratio=0:1", "is not a ratio", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --json=yes", "--json takes no value", 2},
      {"render " + kZamCompX2 + " " + in + " " + out + " --block", "--block needs a value", 2},
      {"help transmogrify", "help takes the name of a command", 2},
      {"bench " + kZamCompX2 + " --set Volume=3", "unknown parameter \"Volume\"", 1},
      {"transmogrify", "unknown command \"transmogrify\"", 2},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_EQ(run.Err.rfind("vsthost: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(scratch.Names().size(), 2u) << c.Arguments << " left a file behind";
  }
}

TEST(CommandLine, PrintsTheLoudnessOfARender) {
  TScratch scratch;
  WriteSound(scratch.Path("in.wav"), Sine(44100, 2, 1.0, 0.1));
  const std::string render =
      "render " + std::string(FAKE_GAIN) + " " + scratch.Path("in.wav") + " " + scratch.Path("out.wav");
  const TRun text = RunHost(scratch, render);
  EXPECT_EQ(text.Status, 0) << text.Err;
  EXPECT_NE(text.Out.find("  integrated              -20.0    -20.0  LUFS\n"), std::string::npos) << text.Out;
  const TRun json = RunHost(scratch, render + " --json --force");
  EXPECT_EQ(json.Status, 0) << json.Err;
  EXPECT_NE(json.Out.find("\"output\": {\"integratedLufs\": -20.0"), std::string::npos) << json.Out;
}

// A single render and a batch give one report, whether their files were done or failed.
TEST(CommandLine, ReportsARenderAndABatchInOneSchemaDoneOrFailed) {
  TScratch scratch;
  WriteSound(scratch.Path("in.wav"), Sine(44100, 2, 0.2, 0.1));
  const std::string gain = std::string(FAKE_GAIN) + " ", in = scratch.Path("in.wav") + " ";
  const std::string none = scratch.Path("none.wav") + " ";
  const struct {
    std::string Arguments;
    int Status;
    std::string Counts;
  } cases[] = {
      {"render " + gain + in + scratch.Path("out.wav"), 0, "\"done\": 1, \"failed\": 0"},
      {"render " + gain + none + scratch.Path("out2.wav"), 1, "\"done\": 0, \"failed\": 1"},
      {"render " + gain + in + none + "--out-dir " + scratch.Path("d"), 1, "\"done\": 1, \"failed\": 1"},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments + " --json --set Gain=1.5 --bits 24");
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_EQ(
        run.Out.rfind("{\"settings\": {\"plugin\": \"" + std::string(FAKE_GAIN) + "\", \"set\": [\"Gain=1.5\"]", 0), 0u)
        << run.Out;
    EXPECT_NE(run.Out.find("\"outputFormat\": {\"container\": null, \"bits\": \"24\"},\n \"files\": ["),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find(c.Counts + ", \"clipped\": 0, \"nonFinite\": 0}\n"), std::string::npos) << run.Out;
    if (c.Status == 0) continue;
    EXPECT_NE(run.Out.find("{\"status\": \"failed\", \"input\": \"" + scratch.Path("none.wav") + "\", \"output\": \""),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("\"error\": \"cannot read audio file " + scratch.Path("none.wav")), std::string::npos)
        << run.Out;
  }
}

// A batch that fails before any work reports it as a render does: every file it planned failed with the cause.
TEST(CommandLine, ReportsABatchThatFailsBeforeAnyWork) {
  TScratch scratch;
  WriteSound(scratch.Path("in.wav"), Sine(44100, 2, 0.2, 0.1));
  std::filesystem::create_directories(scratch.Path("x"));
  std::filesystem::create_directories(scratch.Path("y"));
  std::filesystem::create_directories(scratch.Path("empty"));
  std::filesystem::copy_file(scratch.Path("in.wav"), scratch.Path("x/a.wav"));
  std::filesystem::copy_file(scratch.Path("in.wav"), scratch.Path("y/a.wav"));
  std::ofstream(scratch.Path("file")) << "not a folder\n";
  const std::string gain = std::string(FAKE_GAIN) + " ", in = scratch.Path("in.wav"), out = scratch.Path("d");
  const std::string x = scratch.Path("x/a.wav"), y = scratch.Path("y/a.wav"), empty = scratch.Path("empty");
  const struct {
    std::string Arguments;
    std::vector<std::string> Inputs;
    std::string Error;
  } cases[] = {
      {"render /nonexistent.so " + in + " --out-dir " + out, {in}, "cannot read plug-in /nonexistent.so"},
      {"render /nonexistent.so " + in + " --out-dir " + out + " --dry-run", {in}, "cannot read plug-in"},
      {"render " + gain + in + " " + x + " --out-dir " + out + " --set Volume=3", {in, x}, "unknown parameter"},
      {"render " + gain + x + " " + y + " --out-dir " + out, {x, y}, "two inputs are named a.wav (" + x + " and " + y},
      {"render " + gain + in + " --out-dir " + scratch.Path("file/d"), {in}, "cannot make the output directory"},
      {"render " + gain + "--recursive " + in + " " + empty + " --out-dir " + out,
       {in, empty},
       "no audio files in the folder " + empty},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments + " --json");
    EXPECT_EQ(run.Status, 1) << c.Arguments;
    EXPECT_EQ(run.Err.rfind("vsthost: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(run.Out.rfind("{\"settings\": {\"plugin\": ", 0), 0u) << c.Arguments << "\n" << run.Out;
    EXPECT_NE(run.Out.find("\"outputFormat\": {\"container\": null, \"bits\": null},\n \"files\": ["),
              std::string::npos)
        << run.Out;
    for (const std::string& input : c.Inputs)
      EXPECT_NE(run.Out.find("{\"status\": \"failed\", \"input\": " + JsonQuote(input)), std::string::npos) << run.Out;
    const std::string failure = "\"error\": " + JsonQuote(run.Err.substr(9, run.Err.size() - 10)) + "}";
    std::size_t failures = 0;
    for (std::size_t at = run.Out.find(failure); at != std::string::npos; at = run.Out.find(failure, at + 1))
      ++failures;
    EXPECT_EQ(failures, c.Inputs.size()) << run.Out;
    const std::string counts = "\"done\": 0, \"failed\": " + std::to_string(c.Inputs.size());
    EXPECT_NE(run.Out.find("\n],\n " + counts + ", \"clipped\": 0, \"nonFinite\": 0}\n"), std::string::npos) << run.Out;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.Arguments;
  }
}

TEST(CommandLine, TellsWhyATargetLoudnessCannotBeReached) {
  REQUIRE_PEER(kZamCompX2);
  TScratch scratch;
  WriteTestTone(scratch.Path("tone.wav"), 2, 44100, 2.0);
  WriteSound(scratch.Path("silence.wav"), Sine(44100, 2, 2.0, 0.0));
  const std::string ombrel = std::string(OMBREL_PLUGIN) + " ", tone = scratch.Path("tone.wav") + " ";
  const std::string out = scratch.Path("out.wav");
  const struct {
    std::string Arguments, Message;
    int Status;
  } cases[] = {
      {"render " + ombrel + tone + out + " --target-lufs -60", "tone.wav: -60.0 LUFS needs Output at -", 1},
      {"render " + ombrel + scratch.Path("silence.wav") + " " + out + " --target-lufs -16",
       "silence.wav: the output has no loudness to bring to -16.0 LUFS", 1},
      {"render " + ombrel + scratch.Path("silence.wav") + " " + out + " --target-peak -1",
       "silence.wav: the output has no sample peak to bring to -1.00 dBFS", 1},
      {"render " + ombrel + tone + out + " --target-lufs -10 --true-peak-check -6",
       "tone.wav: the output's true peak would be ", 1},
      {"render " + ombrel + tone + out + " --true-peak-check -20",
       "dBTP, above --true-peak-check -20.0 dBTP; nothing written", 1},
      {"render " + ombrel + tone + out + " --target-lufs 3", "--target-lufs expects a number from -70 to 0", 2},
      {"render " + ombrel + tone + out + " --target-lufs -16 --target-rms -20", "exclude each other; give one", 2},
      {"render " + ombrel + tone + out + " --target-peak -1 --true-peak-max -2",
       "--target-peak lies above --true-peak-max", 2},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(scratch.Names().size(), 2u) << c.Arguments << " left a file behind";
  }
}

// The bytes of renders whose settings are spelt differently but mean the same, in an integer and a float word.
TEST(CommandLine, RendersAValueAlikeHoweverItIsWritten) {
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, 44100, 0.5);
  const struct {
    std::vector<std::string> Settings;
    std::string Environment, Options;
  } cases[] = {
      {{"Ratio=4:1", "Ratio=1:4", "Ratio=4", "\"Ratio=4 : 1\""}, "", ""},
      {{"Ratio=4:1", "Ratio=1:4", "Ratio=4"}, "", " --bits float"},
      {{"Attack=0.5", "Attack=0.5ms", "Attack=500us", "Attack=0.0005s"}, "LC_ALL=de_DE.UTF-8", ""},
  };
  for (const auto& c : cases) {
    std::string first;
    for (const std::string& setting : c.Settings) {
      const TRun run = RunHost(scratch,
                               "render " + scratch.Path("in.wav") + " " + scratch.Path("out.wav") + " --force --set " +
                                   setting + " --set Input=12" + c.Options,
                               c.Environment);
      ASSERT_EQ(run.Status, 0) << setting << ": " << run.Err;
      std::ifstream file(scratch.Path("out.wav"), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
      EXPECT_EQ(bytes.find("PEAK"), std::string::npos) << "a PEAK chunk holds the time of writing";
      if (first.empty()) first = bytes;
      EXPECT_TRUE(bytes == first) << setting << c.Options << " renders otherwise than " << c.Settings[0];
    }
  }
}

// ZamCompX2 has no "Output": the host's gain after it brings the render onto the target.
TEST(CommandLine, BringsAPluginWithoutOutputOntoTheTarget) {
  REQUIRE_PEER(kZamCompX2);
  TScratch scratch;
  WriteTestTone(scratch.Path("tone.wav"), 2, 44100, 2.0);
  const TRun run = RunHost(scratch, "render " + kZamCompX2 + " " + scratch.Path("tone.wav") + " " +
                                        scratch.Path("out.wav") + " --target-lufs -20 --json");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("\"output\": {\"integratedLufs\": -20.0"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\"byHost\": true"), std::string::npos) << run.Out;
}

TEST(CommandLine, PrintsInfoAsJson) {
  REQUIRE_PEER(kZamCompX2);
  TScratch scratch;
  const TRun run = RunHost(scratch, "info " + kZamCompX2 + " --json");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("\"effectName\": \"ZamCompX2\""), std::string::npos);
  EXPECT_NE(run.Out.find("\"uniqueId\": \"ZCP2\""), std::string::npos);
  EXPECT_NE(run.Out.find("{\"index\": 3, \"name\": \"Ratio\", \"label\": \" \", \"display\": \"4.000000\""),
            std::string::npos);
}

// LSP's choice parameters are set by their words. The peer leaks at unload,
// which is its own affair: leak checks are off for this child.
TEST(CommandLine, RendersWithChoicesSetByTheirWords) {
  REQUIRE_PEER(kLspCompressor);
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, 44100, 0.1);
  const TRun run = RunHost(scratch,
                           "render " + kLspCompressor + " " + scratch.Path("in.wav") + " " + scratch.Path("out.flac") +
                               " --set scm=peak --set cr=2.5 --set al=-30",
                           "ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadSound(scratch.Path("out.flac")).Channels, 2);
}

TEST(CommandLine, BenchReportsCostAndRealtimeFactor) {
  REQUIRE_PEER(kZamCompX2);
  TScratch scratch;
  const TRun run = RunHost(
      scratch, "bench " + kZamCompX2 + " --seconds 0.1 --signal silence-after-loud --block 512 --set Threshold=-20");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("ns/frame, realtime factor"), std::string::npos) << run.Out;
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& Path) {
  const std::string Bytes = Slurp(Path);
  if (Bytes.size() < 24 || Bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto Word = [&](int At) {
    int v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(Bytes[At + i]);
    return v;
  };
  return {Word(16), Word(20)};
}

TEST(CommandLine, EditShowsTheEditorAndTakesItsScreenshot) {
  const TXvfbServer Server;
  if (Server.DisplayName().empty()) GTEST_SKIP() << "Xvfb could not start";
  TScratch scratch;
  const std::string shot = scratch.Path("editor.png");
  const TRun run = RunHost(scratch, "edit " + std::string(OMBREL_PLUGIN) + " --screenshot " + shot + " --after 200",
                           "DISPLAY=" + Server.DisplayName());
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("editor 338 x 310"), std::string::npos) << run.Out;
  EXPECT_EQ(PngSize(shot), (std::pair<int, int>{338, 310}));
}

TEST(CommandLine, EditReplacesAnExistingScreenshotOnlyWithForce) {
  const TXvfbServer Server;
  if (Server.DisplayName().empty()) GTEST_SKIP() << "Xvfb could not start";
  TScratch scratch;
  const std::string shot = scratch.Path("editor.png");
  std::ofstream(shot) << "an earlier picture\n";
  const std::string edit = "edit " + std::string(OMBREL_PLUGIN) + " --after 0 --screenshot " + shot;
  const TRun refused = RunHost(scratch, edit, "DISPLAY=" + Server.DisplayName());
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find(shot + " exists; give --force to replace it"), std::string::npos) << refused.Err;
  EXPECT_EQ(Slurp(shot), "an earlier picture\n");
  const TRun forced = RunHost(scratch, edit + " --force", "DISPLAY=" + Server.DisplayName());
  EXPECT_EQ(forced.Status, 0) << forced.Err;
  EXPECT_NE(forced.Out.find("(--force: replaced)"), std::string::npos) << forced.Out;
  EXPECT_EQ(PngSize(shot), (std::pair<int, int>{338, 310}));
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"editor.png"});
}

// Run from its build tree, vsthost loads the library built there, whatever the user installed.
TEST(CommandLine, TheBuiltVsthostLoadsTheLibraryBuiltBesideIt) {
  TScratch scratch;
  std::filesystem::create_directories(scratch.Path("home/.vst"));
  std::ofstream(scratch.Path("home/.vst/OmbrelLevelingAmplifier.so")) << "an older install\n";
  const TRun run = RunHost(scratch, "info", "HOME=" + scratch.Path("home"));
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("Plug-in      " + std::string(OMBREL_PLUGIN) + "\n", 0), 0u) << run.Out;
}

// The line edit prints, pasted into a render, renders as the settings edit was given:
// a display that reads back as itself, and a normalised value between two displays.
TEST(CommandLine, EditPrintsItsSettingsAsSetArgumentsThatRenderTakes) {
  const TXvfbServer Server;
  if (Server.DisplayName().empty()) GTEST_SKIP() << "Xvfb could not start";
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2, 44100, 0.5);
  const std::string settings = "--set Ratio=4:1 --set Attack=@0.3337 --set Input=12dB";
  const TRun edit = RunHost(scratch, "edit " + std::string(OMBREL_PLUGIN) + " --silence --seconds 0.2 " + settings,
                            "DISPLAY=" + Server.DisplayName());
  ASSERT_EQ(edit.Status, 0) << edit.Err;
  const std::size_t at = edit.Out.find("\n--set ");
  ASSERT_NE(at, std::string::npos) << edit.Out;
  const std::string line = edit.Out.substr(at + 1, edit.Out.find('\n', at + 1) - at - 1);
  for (const char* setting : {"'Ratio=1:4'", "'Input=12 dB'", "'Attack=@0.3337'", "'Mix=100 %'"})
    EXPECT_NE(line.find("--set " + std::string(setting)), std::string::npos) << setting << " not in " << line;
  const std::string render = "render " + std::string(OMBREL_PLUGIN) + " " + scratch.Path("in.wav") + " ";
  for (const auto& [out, arguments] : {std::pair{"given.wav", settings}, {"pasted.wav", line}, {"plain.wav", ""}}) {
    const TRun run = RunHost(scratch, render + scratch.Path(out) + " " + arguments);
    ASSERT_EQ(run.Status, 0) << arguments << ": " << run.Err;
  }
  EXPECT_EQ(Slurp(scratch.Path("pasted.wav")), Slurp(scratch.Path("given.wav")));
  EXPECT_NE(Slurp(scratch.Path("plain.wav")), Slurp(scratch.Path("given.wav")));
}

TEST(CommandLine, EditAnswersWhatItCannotShow) {
  TScratch scratch;
  const struct {
    std::string Arguments, Environment, Message;
    int Status;
  } cases[] = {
      {"edit " + std::string(OMBREL_PLUGIN), "DISPLAY=", "cannot open the X display", 1},
      {"edit " + std::string(FAKE_GAIN), "DISPLAY=", "has no editor", 1},
      {"edit --after soon", "", "--after expects a number", 2},
      {"edit " + std::string(OMBREL_PLUGIN) + " --set Ratio", "", "--set expects Name=Value", 2},
      {"edit " + std::string(OMBREL_PLUGIN) + " --set Volume=3", "", "unknown parameter \"Volume\"", 1},
  };
  for (const auto& c : cases) {
    const TRun run = RunHost(scratch, c.Arguments, c.Environment);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
}

}  // namespace
