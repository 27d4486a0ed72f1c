// scripts/install-user with HOME a scratch folder: every format of this build
// in the folder where hosts look for one user's plug-ins, byte for byte what
// was built, and found there by lilv's lv2ls, by the installed vsthost and by
// the editor's logo; then --uninstall, after which HOME holds what it held
// before, the user's own files included. Also the install components the
// script relies on, and the licence in the system-wide layout.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "OmbrelManual.h"

namespace {

namespace fs = std::filesystem;

const std::string kURI = "urn:ombrel:leveling-amplifier";
const fs::path kBundle = fs::path(".lv2") / "ombrel-leveling-amplifier.lv2";
const fs::path kClap = fs::path(".clap") / "Ombrel Leveling Amplifier.clap";
// The folder of the VST 3 bundle's library, under ~/.vst3 or <prefix>/lib/vst3.
const fs::path kVst3Folder = fs::path("Ombrel Leveling Amplifier.vst3") / "Contents" / "x86_64-linux";
const fs::path kVst3 = ".vst3" / kVst3Folder / "Ombrel Leveling Amplifier.so";

std::string ReadFile(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

struct TRun {
  int Status = -1;
  std::string Output;  // standard output and standard error
};

// Runs a program (no shell) with HOME set and LV2_PATH unset, as in a user's
// session where lilv looks in ~/.lv2; its exit status and its output.
TRun RunAsUser(const fs::path& Home, std::vector<std::string> Arguments) {
  Arguments.insert(Arguments.begin(), {"env", "-u", "LV2_PATH", "HOME=" + Home.string()});
  std::vector<char*> Argv;
  for (std::string& A : Arguments) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  int Pipe[2];
  if (pipe(Pipe) != 0) return {};
  const pid_t Child = fork();
  if (Child == 0) {
    dup2(Pipe[1], STDOUT_FILENO);
    dup2(Pipe[1], STDERR_FILENO);
    close(Pipe[0]);
    close(Pipe[1]);
    execvp(Argv[0], Argv.data());
    _exit(127);
  }
  close(Pipe[1]);
  TRun Result;
  char Buffer[4096];
  for (ssize_t Count; (Count = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) Result.Output.append(Buffer, Count);
  close(Pipe[0]);
  int Status = 0;
  if (Child > 0 && waitpid(Child, &Status, 0) == Child && WIFEXITED(Status)) Result.Status = WEXITSTATUS(Status);
  return Result;
}

// Everything under Folder: each entry's kind and permissions, a file's bytes, a link's target.
std::map<std::string, std::string> Snapshot(const fs::path& Folder) {
  std::map<std::string, std::string> Entries;
  for (const fs::directory_entry& E : fs::recursive_directory_iterator(Folder)) {
    const std::string Mode = std::to_string(static_cast<unsigned>(E.symlink_status().permissions()));
    std::string& Entry = Entries[fs::relative(E.path(), Folder).string()];
    if (E.is_symlink())
      Entry = "link " + fs::read_symlink(E.path()).string();
    else if (E.is_directory())
      Entry = "folder " + Mode;
    else
      Entry = "file " + Mode + " " + ReadFile(E.path());
  }
  return Entries;
}

// A scratch HOME in which the user already has a plug-in of their own in ~/.vst.
class InstallUser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Name = (fs::temp_directory_path() / "ombrel-install-user-XXXXXX").string();
    ASSERT_NE(mkdtemp(Name.data()), nullptr);
    Home = Name;
    fs::create_directories(Home / ".vst");
    std::ofstream(Home / ".vst" / "TheirOwn.so") << "a plug-in of the user's own";
  }
  void TearDown() override { fs::remove_all(Home); }

  TRun Script(const std::vector<std::string>& Arguments = {OMBREL_BUILD_DIR}) {
    std::vector<std::string> Command = {"bash", OMBREL_INSTALL_USER};
    Command.insert(Command.end(), Arguments.begin(), Arguments.end());
    return RunAsUser(Home, Command);
  }
  void Install() {
    const TRun Installed = Script();
    ASSERT_EQ(Installed.Status, 0) << Installed.Output;
  }
  bool Lv2lsLists() {
    const TRun Listed = RunAsUser(Home, {"lv2ls"});
    EXPECT_EQ(Listed.Status, 0) << Listed.Output;
    return ("\n" + Listed.Output).find("\n" + kURI + "\n") != std::string::npos;
  }

  fs::path Home;
};

TEST_F(InstallUser, PutsEachFormatInItsFolderAsItWasBuilt) {
  Install();
  const struct {
    fs::path Installed, Built;
  } Files[] = {
      {".vst/OmbrelLevelingAmplifier.so", OMBREL_VST_LIBRARY},
      {kBundle / "ombrel-leveling-amplifier.so", OMBREL_LV2_LIBRARY},
      {kBundle / "ombrel-leveling-amplifier-ui.so", OMBREL_LV2_UI_LIBRARY},
      {kBundle / "manifest.ttl", fs::path(OMBREL_LV2_LIBRARY).parent_path() / "manifest.ttl"},
      {kBundle / "ombrel-leveling-amplifier.ttl",
       fs::path(OMBREL_LV2_LIBRARY).parent_path() / "ombrel-leveling-amplifier.ttl"},
      {kClap, OMBREL_CLAP_LIBRARY},
      {kVst3, OMBREL_VST3_LIBRARY},
      {kVst3.parent_path() / "ombrel-leveling-amplifier/LICENSE", fs::path(OMBREL_SOURCE_DIR) / "LICENSE"},
      {".local/bin/vsthost", VSTHOST_EXE},
      {".local/share/doc/ombrel-leveling-amplifier/LICENSE", fs::path(OMBREL_SOURCE_DIR) / "LICENSE"},
      {".local/share/doc/ombrel-leveling-amplifier/manual.html", fs::path(OMBREL_SOURCE_DIR) / "docs/manual.html"},
  };
  for (const auto& [Installed, Built] : Files) {
    ASSERT_TRUE(fs::is_regular_file(Home / Installed)) << Installed;
    EXPECT_TRUE(ReadFile(Home / Installed) == ReadFile(Built)) << Installed << " is not " << Built;
  }
  EXPECT_NE(fs::status(Home / ".local/bin/vsthost").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(InstallUser, Lv2lsListsThePluginFromTheUsersLV2Folder) {
  EXPECT_FALSE(Lv2lsLists()) << "listed before the install: the test would show nothing";
  Install();
  EXPECT_TRUE(Lv2lsLists());
}

TEST_F(InstallUser, TheInstalledVsthostLoadsTheInstalledLibrary) {
  Install();
  const TRun Info = RunAsUser(
      Home, {(Home / ".local/bin/vsthost").string(), "info", (Home / ".vst/OmbrelLevelingAmplifier.so").string()});
  EXPECT_EQ(Info.Status, 0) << Info.Output;
  EXPECT_NE(Info.Output.find("Effect       Ombrel Leveling Amplifier\n"), std::string::npos) << Info.Output;
}

// Given no PLUGIN, vsthost in ~/.local/bin finds the library in ~/.vst; none in ~/.local/lib/vst.
TEST_F(InstallUser, TheInstalledVsthostFindsTheUsersLibraryWithoutBeingTold) {
  Install();
  const TRun Info = RunAsUser(Home, {(Home / ".local/bin/vsthost").string(), "info"});
  EXPECT_EQ(Info.Status, 0) << Info.Output;
  EXPECT_NE(Info.Output.find("Plug-in      " + (Home / ".vst/OmbrelLevelingAmplifier.so").string() + "\n"),
            std::string::npos)
      << Info.Output;
}

// The manual beside each installed library, where its logo looks (OmbrelManual.h).
TEST_F(InstallUser, TheLogoFindsTheManualBesideEachInstalledLibrary) {
  Install();
  const struct {
    fs::path Library, Folder;
  } Formats[] = {{".vst/OmbrelLevelingAmplifier.so", ".vst"},
                 {kBundle / "ombrel-leveling-amplifier-ui.so", kBundle},
                 {kClap, ".clap"},
                 {kVst3, kVst3.parent_path()}};
  for (const auto& [Library, Folder] : Formats) {
    const fs::path Page = Home / Folder / "ombrel-leveling-amplifier" / "manual.html";
    ASSERT_TRUE(fs::is_regular_file(Page)) << Page;
    EXPECT_EQ(FindOmbrelManual(Home / Library), fs::canonical(Page));
    EXPECT_EQ(ReadFile(Page), ReadFile(fs::path(OMBREL_SOURCE_DIR) / "docs/manual.html"));
  }
}

TEST_F(InstallUser, InstallingAgainChangesNothing) {
  Install();
  const auto Once = Snapshot(Home);
  Install();
  EXPECT_EQ(Snapshot(Home), Once);
}

TEST_F(InstallUser, UninstallLeavesHomeAsItWasWithTheUsersOwnPlugin) {
  const auto Before = Snapshot(Home);
  Install();
  Install();
  ASSERT_NE(Snapshot(Home), Before);
  const TRun Removed = Script({"--uninstall"});
  EXPECT_EQ(Removed.Status, 0) << Removed.Output;
  EXPECT_EQ(Snapshot(Home), Before);
}

// A file the user put into a folder the install made keeps it and its folders.
TEST_F(InstallUser, UninstallKeepsWhatTheUserAddedAndTheFoldersHoldingIt) {
  auto Expected = Snapshot(Home);
  Install();
  std::ofstream(Home / ".lv2" / "notes.txt") << "the user's notes";
  Expected[".lv2"] = Snapshot(Home)[".lv2"];
  Expected[".lv2/notes.txt"] = Snapshot(Home)[".lv2/notes.txt"];
  const TRun Removed = Script({"--uninstall"});
  EXPECT_EQ(Removed.Status, 0) << Removed.Output;
  EXPECT_EQ(Snapshot(Home), Expected);
}

TEST_F(InstallUser, UninstallWithoutAManifestSaysSoAndFails) {
  const auto Before = Snapshot(Home);
  const TRun Removed = Script({"--uninstall"});
  EXPECT_NE(Removed.Status, 0);
  EXPECT_NE(Removed.Output.find("no manifest"), std::string::npos) << Removed.Output;
  EXPECT_EQ(Snapshot(Home), Before);
}

// A full cmake --install into a scratch prefix, or one component of it.
class InstallComponents : public InstallUser {
 protected:
  TRun CMakeInstall(const std::vector<std::string>& Options) {
    std::vector<std::string> Command = {OMBREL_CMAKE_COMMAND, "--install", OMBREL_BUILD_DIR, "--prefix",
                                        (Home / "prefix").string()};
    Command.insert(Command.end(), Options.begin(), Options.end());
    return RunAsUser(Home, Command);
  }
};

// The per-user install copies components: a file outside them would be left out.
TEST_F(InstallComponents, EveryInstalledFileBelongsToAComponent) {
  const TRun Installed = CMakeInstall({"--component", "Unspecified"});
  ASSERT_EQ(Installed.Status, 0) << Installed.Output;
  EXPECT_FALSE(fs::exists(Home / "prefix")) << Installed.Output;
}

TEST_F(InstallComponents, TheLicenceGoesWithTheManual) {
  const TRun Installed = CMakeInstall({});
  ASSERT_EQ(Installed.Status, 0) << Installed.Output;
  const fs::path Doc = Home / "prefix/share/doc/ombrel-leveling-amplifier";
  EXPECT_TRUE(fs::is_regular_file(Doc / "manual.html"));
  EXPECT_EQ(ReadFile(Doc / "LICENSE"), ReadFile(fs::path(OMBREL_SOURCE_DIR) / "LICENSE"));
}

// Installed system-wide, each library's logo finds the one manual in <prefix>/share/doc.
TEST_F(InstallComponents, TheLogoFindsTheManualInThePrefix) {
  const TRun Installed = CMakeInstall({});
  ASSERT_EQ(Installed.Status, 0) << Installed.Output;
  const fs::path Prefix = Home / "prefix";
  const fs::path Page = Prefix / "share/doc/ombrel-leveling-amplifier/manual.html";
  ASSERT_TRUE(fs::is_regular_file(Page));
  for (const fs::path Library : {"lib/vst/OmbrelLevelingAmplifier.so", "lib/clap/Ombrel Leveling Amplifier.clap"})
    EXPECT_EQ(FindOmbrelManual(Prefix / Library), fs::canonical(Page)) << Library;
  // The VST 3 bundle carries its own copy, in the folder of its library.
  const fs::path Bundled = Prefix / "lib/vst3" / kVst3Folder / "ombrel-leveling-amplifier/manual.html";
  ASSERT_TRUE(fs::is_regular_file(Bundled));
  EXPECT_EQ(FindOmbrelManual(Prefix / "lib/vst3" / kVst3Folder / "Ombrel Leveling Amplifier.so"),
            fs::canonical(Bundled));
}

// Given no PLUGIN, <prefix>/bin/vsthost loads <prefix>/lib/vst's library, else
// ~/.vst's, else says where it looked. A file in ~/.vst that is no plug-in
// shows which of the two was loaded.
TEST_F(InstallComponents, TheInstalledVsthostFindsTheLibraryBesideItThenInTheUsersFolder) {
  for (const char* Component : {"vst2", "vsthost"}) {
    const TRun Installed = CMakeInstall({"--component", Component});
    ASSERT_EQ(Installed.Status, 0) << Installed.Output;
  }
  const fs::path Prefix = Home / "prefix", Beside = Prefix / "lib/vst/OmbrelLevelingAmplifier.so",
                 Users = Home / ".vst/OmbrelLevelingAmplifier.so", Kept = Home / "kept.so";
  fs::copy_file(Beside, Kept);
  const struct {
    bool InPrefix;
    std::string InUsersFolder;  // "": none; "plug-in": the library; else a file of that text
    int Status;
    std::string Message;
  } Cases[] = {
      {true, "", 0, "Plug-in      " + Beside.string() + "\n"},
      {true, "not a plug-in", 0, "Plug-in      " + Beside.string() + "\n"},
      {false, "plug-in", 0, "Plug-in      " + Users.string() + "\n"},
      {false, "", 1,
       "vsthost: no PLUGIN given, and no Ombrel Leveling Amplifier in " + Beside.string() + " or " + Users.string() +
           "; give the plug-in's path as PLUGIN\n"},
  };
  for (const auto& C : Cases) {
    fs::remove(Beside);
    fs::remove(Users);
    if (C.InPrefix) fs::copy_file(Kept, Beside);
    if (C.InUsersFolder == "plug-in")
      fs::copy_file(Kept, Users);
    else if (!C.InUsersFolder.empty())
      std::ofstream(Users) << C.InUsersFolder;
    const TRun Info = RunAsUser(Home, {(Prefix / "bin/vsthost").string(), "info"});
    EXPECT_EQ(Info.Status, C.Status) << Info.Output;
    EXPECT_NE(Info.Output.find(C.Message), std::string::npos) << Info.Output;
  }
}

}  // namespace
