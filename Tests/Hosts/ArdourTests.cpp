// Ardour 7 as a user runs it with the built library and the VST 3 bundle: its
// plug-in scanners list the plug-in, and a headless session with the plug-in
// on a stereo track renders what vsthost renders through the VST 2.4 library,
// bit for bit, also when the saved session is reopened in a new process. Each test works in a scratch directory that
// also holds Ardour's configuration and caches, so nothing of the user's is read or touched; no display and no sound
// card are needed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "../Tools/TestFiles.h"
#include "AudioFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int kFrames = 2 * kRate;
// Each process gets this long; a hung Ardour fails its test instead of hanging the suite.
constexpr int kTimeoutSeconds = 120;

const std::string kPluginFile = "OmbrelLevelingAmplifier.so";
const std::string kBundleName = "Ombrel Leveling Amplifier.vst3";

// Normalised values (as vsthost's --set Name=@Value takes them) that a
// user's knobs leave behind: every parameter that shapes the audio, or a few
// with the rest at their defaults. A host saves what getParameter returns for
// every parameter and sets it again when it loads the session, so the values
// it set and the defaults it never touched must both come back exactly.
using TSettings = std::vector<std::pair<std::string, std::string>>;

struct TSettingsCase {
  std::string Name;
  TSettings Settings;
};

void PrintTo(const TSettingsCase& Case, std::ostream* Stream) { *Stream << Case.Name; }

const TSettingsCase kSettingsCases[] = {
    {"EveryKnobTurned",
     {{"Input", "0.6"},
      {"Output", "0.55"},
      {"Attack", "0.287484"},
      {"Release", "0.403648"},
      {"Ratio", "0.3"},
      {"Soft Knee", "0.45"},
      {"Mix", "0.8"},
      {"Highpass Frequency", "0.7"},
      {"Highpass Order", "0.5"}}},
    {"SomeKnobsTurned", {{"Input", "0.6"}, {"Ratio", "0.3"}, {"Mix", "0.8"}}},
};

// Plain values (the VST 3 controls' units, as vsthost's --set Name=Value takes
// them), each one the VST 2.4 library's display search lands on exactly.
const TSettingsCase kPlainSettingsCases[] = {
    {"EveryKnobTurned",
     {{"Input", "6"},
      {"Output", "-3"},
      {"Attack", "20"},
      {"Release", "10"},
      {"Ratio", "50.5"},
      {"Soft Knee", "2.5"},
      {"Mix", "75"},
      {"Highpass Frequency", "20"},
      {"Highpass Order", "3"}}},
    {"SomeKnobsTurned", {{"Input", "6"}, {"Ratio", "50.5"}, {"Mix", "75"}}},
};

std::string Quoted(const std::string& Text) {
  std::string quoted = "'";
  for (char c : Text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Slurp(const std::string& Path) {
  std::ifstream file(Path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct TRun {
  int Status = -1;
  std::string Output;  // standard output and error
};

std::ostream& operator<<(std::ostream& Stream, const TRun& Run) {
  if (Run.Status == 124) Stream << "timed out after " << kTimeoutSeconds << " s; ";
  return Stream << "exit status " << Run.Status << ", output:\n" << Run.Output;
}

// Levels that step between loud and quiet every quarter second, so that the
// amplifier attacks and releases; a different tone on each side, so that a
// swap of channels shows.
void WriteInput(const std::string& Path) {
  std::vector<double> samples;
  for (int f = 0; f < kFrames; ++f) {
    const double level = (f / (kRate / 4)) % 2 == 0 ? 0.9 : 0.03, t = static_cast<double>(f) / kRate;
    samples.push_back(level * std::sin(2 * std::numbers::pi * 440.0 * t));
    samples.push_back(level * std::sin(2 * std::numbers::pi * 660.0 * t + 0.3));
  }
  TAudioWriter writer(Path, OutputFormatFor(Path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}), kRate, 2);
  writer.Write(samples.data(), kFrames);
  writer.Commit();
}

std::vector<float> Channel(const TSound& Sound, int Index) {
  std::vector<float> channel;
  if (Index >= Sound.Channels) return channel;
  for (std::size_t i = Index; i < Sound.Samples.size(); i += Sound.Channels)
    channel.push_back(static_cast<float>(Sound.Samples[i]));
  return channel;
}

// Where two renders of one channel differ in any bit.
struct TDifference {
  std::size_t Frames = 0, First = 0;
  double Largest = 0.0;
};

TDifference Compare(const std::vector<float>& A, const std::vector<float>& B) {
  TDifference difference;
  for (std::size_t f = 0; f < std::min(A.size(), B.size()); ++f) {
    if (std::bit_cast<std::uint32_t>(A[f]) == std::bit_cast<std::uint32_t>(B[f])) continue;
    if (difference.Frames++ == 0) difference.First = f;
    difference.Largest = std::max(difference.Largest, std::abs(static_cast<double>(A[f]) - B[f]));
  }
  return difference;
}

void ExpectSameBits(const std::vector<float>& Expected, const std::vector<float>& Actual, const std::string& What) {
  EXPECT_EQ(Actual.size(), Expected.size()) << What;
  const TDifference difference = Compare(Expected, Actual);
  EXPECT_EQ(difference.Frames, 0u) << What << ": first at frame " << difference.First << ", largest by "
                                   << difference.Largest;
}

class TArdour : public testing::Test {
 protected:
  void SetUp() override {
    if (!Exists(ARDOUR_LUA) || !Exists(ARDOUR_VST_SCANNER)) GTEST_SKIP() << "Ardour 7 is not installed";
    for (const char* directory : {"vst", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
      fs::create_directory(FScratch.Path(directory));
    fs::copy_file(OMBREL_PLUGIN_PATH, Plugin());
    // Ardour trusts its scan cache only for a library older than the cache,
    // which the scanner stamps with the current time.
    fs::last_write_time(Plugin(), fs::file_time_type::clock::now() - std::chrono::hours(24));
  }

  std::string Plugin() const { return FScratch.Path("vst/" + kPluginFile); }

  // Runs Command in the scratch directory, with Ardour's configuration and
  // caches there too, no display and the time limit. Environment holds more
  // NAME=VALUE settings.
  TRun Run(const std::vector<std::string>& Command, std::vector<std::string> Environment = {}) const {
    std::vector<std::string> words = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    for (const std::string variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
      words.push_back(variable + "=" + FScratch.Path(variable));
    words.push_back("LXVST_PATH=" + FScratch.Path("vst"));
    words.insert(words.end(), Environment.begin(), Environment.end());
    words.insert(words.end(), {"timeout", "-k", "10", std::to_string(kTimeoutSeconds)});
    words.insert(words.end(), Command.begin(), Command.end());
    const std::string log = FScratch.Path("run.log");
    std::string line = "cd " + Quoted(FScratch.Path("")) + " &&";
    for (const std::string& word : words) line += ' ' + Quoted(word);
    line += " >" + Quoted(log) + " 2>&1 </dev/null";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(log)};
  }

  // The scanner indexes the library into Ardour's cache, which the sessions use.
  TRun Scan() const {
    const std::string libraries = fs::path(ARDOUR_VST_SCANNER).parent_path();
    return Run({ARDOUR_VST_SCANNER, "-v", Plugin()}, {"LD_LIBRARY_PATH=" + libraries});
  }

  // The scanner's cache files with this extension (.v2i, .v3i).
  std::string ScanCache(const std::string& Extension = ".v2i") const {
    std::string text;
    const fs::path caches = FScratch.Path("XDG_CACHE_HOME/ardour7/vst");
    if (fs::is_directory(caches))
      for (const auto& entry : fs::directory_iterator(caches))
        if (entry.path().extension() == Extension) text += Slurp(entry.path());
    return text;
  }

  // The session's render (left, right) after ardour_session.lua Mode, with
  // Environment's NAME=VALUE settings for the script.
  std::vector<std::vector<float>> RunSession(const std::string& Mode, std::vector<std::string> Arguments = {},
                                             std::vector<std::string> Environment = {}) const {
    const std::string listing = FScratch.Path(Mode + ".txt");
    std::vector<std::string> command = {ARDOUR_LUA,
                                        ARDOUR_SESSION_SCRIPT,
                                        Mode,
                                        FScratch.Path("session"),
                                        "leveled",
                                        std::to_string(kRate),
                                        std::to_string(kFrames),
                                        listing};
    command.insert(command.end(), Arguments.begin(), Arguments.end());
    const TRun run = Run(command, Environment);
    EXPECT_EQ(run.Status, 0) << run;
    std::ifstream paths(listing);
    std::vector<std::vector<float>> channels;
    for (std::string path; std::getline(paths, path);) channels.push_back(Channel(ReadSound(path), 0));
    EXPECT_EQ(channels.size(), 2u) << "the session's render is not two mono files";
    channels.resize(2);
    return channels;
  }

  std::vector<std::vector<float>> CreateSession(const TSettings& Settings,
                                                std::vector<std::string> Environment = {}) const {
    std::vector<std::string> arguments = {FScratch.Path("input.wav")};
    for (const auto& [name, value] : Settings) arguments.push_back(name + "=" + value);
    return RunSession("create", arguments, Environment);
  }

  // Prefix "@" makes the values normalised ones; without it they are what the display shows.
  std::vector<std::vector<float>> VsthostRender(const TSettings& Settings, const std::string& Prefix = "@") const {
    std::vector<std::string> command = {VSTHOST_EXE, "render", Plugin(), FScratch.Path("input.wav"),
                                        FScratch.Path("vsthost.wav")};
    for (const auto& [name, value] : Settings) command.insert(command.end(), {"--set", name + "=" + Prefix + value});
    const TRun run = Run(command);
    EXPECT_EQ(run.Status, 0) << run;
    const TSound sound = ReadSound(FScratch.Path("vsthost.wav"));
    return {Channel(sound, 0), Channel(sound, 1)};
  }

  TScratch FScratch;
};

TEST_F(TArdour, ScannerListsNameAndVendor) {
  const TRun scan = Scan();
  ASSERT_EQ(scan.Status, 0) << scan;
  const std::string cache = ScanCache();
  EXPECT_NE(cache.find("binary=\"" + Plugin() + "\""), std::string::npos) << cache;
  EXPECT_NE(cache.find("name=\"Ombrel Leveling Amplifier\""), std::string::npos) << cache;
  EXPECT_NE(cache.find("creator=\"Brannoch\""), std::string::npos) << cache;
}

// A session of one stereo track with the plug-in on it, its input the test
// signal; scanned first, as Ardour knows only the plug-ins in its cache.
class TArdourSession : public TArdour, public testing::WithParamInterface<TSettingsCase> {
 protected:
  void SetUp() override {
    TArdour::SetUp();
    if (IsSkipped()) return;
    const TRun scan = Scan();
    ASSERT_EQ(scan.Status, 0) << scan;
    WriteInput(FScratch.Path("input.wav"));
  }
};

TEST_P(TArdourSession, RendersWhatVsthostRenders) {
  const auto session = CreateSession(GetParam().Settings);
  const auto vsthost = VsthostRender(GetParam().Settings);
  ASSERT_EQ(vsthost[0].size(), static_cast<std::size_t>(kFrames));
  ExpectSameBits(vsthost[0], session[0], "left");
  ExpectSameBits(vsthost[1], session[1], "right");
}

TEST_P(TArdourSession, RendersTheSameBitsWhenReopened) {
  const auto created = CreateSession(GetParam().Settings);
  ASSERT_EQ(created[0].size(), static_cast<std::size_t>(kFrames));
  const auto reopened = RunSession("reopen");
  ExpectSameBits(created[0], reopened[0], "left");
  ExpectSameBits(created[1], reopened[1], "right");
}

INSTANTIATE_TEST_SUITE_P(Settings, TArdourSession, testing::ValuesIn(kSettingsCases),
                         [](const auto& Case) { return Case.param.Name; });

// The VST 3 bundle in the scratch home's ~/.vst3, where Ardour looks for VST 3 plug-ins.
class TArdourVST3 : public TArdour {
 protected:
  void SetUp() override {
    TArdour::SetUp();
    if (IsSkipped()) return;
    if (!Exists(ARDOUR_VST3_SCANNER)) GTEST_SKIP() << "Ardour 7's VST 3 scanner is not installed";
    fs::create_directories(FScratch.Path("HOME/.vst3"));
    fs::copy(OMBREL_VST3_BUNDLE, Bundle(), fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(Bundle()))
      fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(24));
  }

  std::string Bundle() const { return FScratch.Path("HOME/.vst3/" + kBundleName); }

  TRun ScanVST3() const {
    const std::string libraries = fs::path(ARDOUR_VST3_SCANNER).parent_path();
    return Run({ARDOUR_VST3_SCANNER, "-v", Bundle()}, {"LD_LIBRARY_PATH=" + libraries});
  }

  static std::vector<std::string> VST3Session() { return {"OMBREL_PLUGIN_TYPE=VST3"}; }
};

TEST_F(TArdourVST3, ScannerListsNameAndVendor) {
  const TRun scan = ScanVST3();
  ASSERT_EQ(scan.Status, 0) << scan;
  const std::string cache = ScanCache(".v3i");
  EXPECT_NE(cache.find("name=\"Ombrel Leveling Amplifier\""), std::string::npos) << scan << cache;
  EXPECT_NE(cache.find("vendor=\"Brannoch\""), std::string::npos) << cache;
}

class TArdourVST3Session : public TArdourVST3, public testing::WithParamInterface<TSettingsCase> {
 protected:
  void SetUp() override {
    TArdourVST3::SetUp();
    if (IsSkipped()) return;
    const TRun scan = ScanVST3();
    ASSERT_EQ(scan.Status, 0) << scan;
    WriteInput(FScratch.Path("input.wav"));
  }
};

TEST_P(TArdourVST3Session, RendersWhatVsthostRendersThroughTheVst24Library) {
  const auto session = CreateSession(GetParam().Settings, VST3Session());
  const auto vsthost = VsthostRender(GetParam().Settings, "");
  ASSERT_EQ(vsthost[0].size(), static_cast<std::size_t>(kFrames));
  ExpectSameBits(vsthost[0], session[0], "left");
  ExpectSameBits(vsthost[1], session[1], "right");
}

TEST_P(TArdourVST3Session, RendersTheSameBitsWhenReopened) {
  const auto created = CreateSession(GetParam().Settings, VST3Session());
  ASSERT_EQ(created[0].size(), static_cast<std::size_t>(kFrames));
  const auto reopened = RunSession("reopen", {}, VST3Session());
  ExpectSameBits(created[0], reopened[0], "left");
  ExpectSameBits(created[1], reopened[1], "right");
}

INSTANTIATE_TEST_SUITE_P(Settings, TArdourVST3Session, testing::ValuesIn(kPlainSettingsCases),
                         [](const auto& Case) { return Case.param.Name; });

}  // namespace
