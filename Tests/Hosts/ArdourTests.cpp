// Ardour 7 as a user runs it with the built library: its plug-in scanner lists
// the plug-in. Each test works in a scratch directory that also holds
// Ardour's configuration and caches, so nothing of the user's is read or
// touched; no display and no sound card are needed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../Tools/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Each process gets this long; a hung Ardour fails its test instead of hanging the suite.
constexpr int kTimeoutSeconds = 120;

const std::string kPluginFile = "OmbrelLevelingAmplifier.so";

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

  std::string ScanCache() const {
    std::string text;
    const fs::path caches = FScratch.Path("XDG_CACHE_HOME/ardour7/vst");
    if (fs::is_directory(caches))
      for (const auto& entry : fs::directory_iterator(caches))
        if (entry.path().extension() == ".v2i") text += Slurp(entry.path());
    return text;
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

}  // namespace
