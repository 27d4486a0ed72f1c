// The user manual as cmake --install lays it out with the plug-in, in a
// temporary prefix: the page and its pictures in place, the page the logo of
// the installed library opens (found from the library's own path), and the
// page's parameter table against what the installed library reports.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
// GCC 12 reports std::function members of its own regex automaton as maybe used
// uninitialized under AddressSanitizer (GCC bug 105616): a false positive inside the header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <string>
#include <vector>

#include "FakeHost.h"
#include "GUI/WebAddress.h"
#include "Host/LoadedEffect.h"
#include "OmbrelManual.h"
#include "../XvfbServer.h"

// Xlib's headers come last: their macros (None, Bool, Status) would clash with the others.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

namespace fs = std::filesystem;

// Runs a program with its arguments, no shell; its exit status, or -1.
int RunProgram(const std::vector<std::string>& Arguments) {
  std::vector<char*> Argv;
  for (const std::string& A : Arguments) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  const pid_t Child = fork();
  if (Child == 0) {
    execvp(Argv[0], Argv.data());
    _exit(127);
  }
  int Result = 0;
  if (Child < 0 || waitpid(Child, &Result, 0) != Child || !WIFEXITED(Result)) return -1;
  return WEXITSTATUS(Result);
}

std::string ReadFile(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// A parameter's value as a host shows it: the display and, when there is one, the label.
std::string Shown(const TEffectProxy& Plugin, TVstInt32 Index) {
  const std::string Label = Plugin.Text(effGetParamLabel, Index);
  return Plugin.Text(effGetParamDisplay, Index) + (Label.empty() ? "" : " " + Label);
}

// The plug-in installed into a prefix of its own, once per test process.
class InstalledManual : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::remove_all(Prefix);
    InstallStatus = RunProgram({OMBREL_CMAKE_COMMAND, "--install", OMBREL_BUILD_DIR, "--prefix", Prefix.string()});
  }
  static void TearDownTestSuite() { fs::remove_all(Prefix); }
  void SetUp() override { ASSERT_EQ(InstallStatus, 0) << "cmake --install into " << Prefix; }

  static fs::path Library() { return Prefix / "lib" / "vst" / "OmbrelLevelingAmplifier.so"; }
  static fs::path ManualFolder() { return Prefix / "share" / "doc" / "ombrel-leveling-amplifier"; }
  static fs::path Page() { return ManualFolder() / "manual.html"; }

  static inline const fs::path Prefix = fs::temp_directory_path() / ("ombrel_manual_" + std::to_string(getpid()));
  static inline int InstallStatus = -1;
};

// The pictures the page shows, which lie beside it.
const char* const kPictures[] = {"editor.png", "static-curve.png"};

TEST_F(InstalledManual, CMakeInstallPutsThePageAndItsPicturesBesideEachOther) {
  EXPECT_TRUE(fs::is_regular_file(Library()));
  ASSERT_TRUE(fs::is_regular_file(Page()));
  EXPECT_EQ(ReadFile(Page()), ReadFile(fs::path(OMBREL_SOURCE_DIR) / "docs" / "manual.html"));
  for (const char* Picture : kPictures) {
    ASSERT_TRUE(fs::is_regular_file(ManualFolder() / Picture)) << Picture;
    EXPECT_EQ(ReadFile(ManualFolder() / Picture), ReadFile(fs::path(OMBREL_SOURCE_DIR) / "docs" / Picture));
  }
}

// Self-contained: the pictures beside it are the only files it refers to, each once, and nothing is fetched
// from elsewhere.
TEST_F(InstalledManual, ThePageRefersToNothingButItsPicturesAndItself) {
  const std::string Html = ReadFile(Page());
  const std::regex Reference(R"re((src|href)\s*=\s*"([^"]*)")re", std::regex::icase);
  std::map<std::string, int> Shown;
  for (auto It = std::sregex_iterator(Html.begin(), Html.end(), Reference); It != std::sregex_iterator(); ++It) {
    const std::string Target = (*It)[2];
    if (Target.rfind('#', 0) != 0) ++Shown[Target];
  }
  std::map<std::string, int> Expected;
  for (const char* Picture : kPictures) Expected[Picture] = 1;
  EXPECT_EQ(Shown, Expected);
  for (const char* Outside : {"url(", "@import", "<link", "<script", "<iframe", "<object"})
    EXPECT_EQ(Html.find(Outside), std::string::npos) << Outside;
}

TEST_F(InstalledManual, IsFoundFromTheInstalledLibrarysPath) {
  EXPECT_EQ(FindOmbrelManual(Library()), fs::canonical(Page()));
  EXPECT_EQ(FileAddress(FindOmbrelManual(Library())), "file://" + fs::canonical(Page()).string());
}

// A user's VST folder: the copy of the manual folder beside the library wins
// (over <tmp prefix>/share/doc, which the installed-layout rule also reaches
// from <tmp prefix>/home/.vst); a link to the installed library finds the
// installed page; a library copied alone has no manual, and the logo opens nothing.
TEST_F(InstalledManual, IsFoundBesideACopyOrThroughALinkToTheInstalledLibrary) {
  const fs::path WithCopy = Prefix / "home" / ".vst", Linked = Prefix / "linked" / ".vst", Alone = Prefix / "alone";
  for (const fs::path& Folder : {WithCopy, Linked, Alone}) fs::create_directories(Folder);
  fs::copy_file(Library(), WithCopy / Library().filename());
  fs::copy(ManualFolder(), WithCopy / "ombrel-leveling-amplifier", fs::copy_options::recursive);
  fs::create_symlink(Library(), Linked / Library().filename());
  fs::copy_file(Library(), Alone / Library().filename());

  EXPECT_EQ(FindOmbrelManual(WithCopy / Library().filename()),
            fs::canonical(WithCopy / "ombrel-leveling-amplifier" / "manual.html"));
  EXPECT_EQ(FindOmbrelManual(Linked / Library().filename()), fs::canonical(Page()));
  EXPECT_EQ(FindOmbrelManual(Alone / Library().filename()), fs::path());
  EXPECT_EQ(FindOmbrelManual(fs::path()), fs::path());
}

// A row of the page's parameter table, or of what the library reports, cell by cell.
struct TParameterRow {
  std::string Index, Name, Minimum, Maximum, Default, Unit;
  bool operator==(const TParameterRow&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TParameterRow& R) {
  return Out << R.Index << " | " << R.Name << " | " << R.Minimum << " | " << R.Maximum << " | " << R.Default << " | "
             << R.Unit;
}

// The text of a cell: tags dropped, the three entities the page uses decoded, white space collapsed.
std::string CellText(std::string Html) {
  Html = std::regex_replace(Html, std::regex("<[^>]*>"), "");
  for (const auto& [Entity, Character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
    Html = std::regex_replace(Html, std::regex(Entity), Character);
  Html = std::regex_replace(Html, std::regex(R"(\s+)"), " ");
  return std::regex_replace(Html, std::regex(R"(^ | $)"), "");
}

std::vector<TParameterRow> PageRows(const std::string& Html) {
  std::vector<TParameterRow> Rows;
  const size_t Start = Html.find("<table id=\"parameters\">");
  const size_t Body = Html.find("<tbody>", Start), End = Html.find("</tbody>", Body);
  if (Start == std::string::npos || Body == std::string::npos || End == std::string::npos) return Rows;
  const std::string Table = Html.substr(Body, End - Body);
  const std::regex Row(R"(<tr>([\s\S]*?)</tr>)"), Cell(R"(<t[dh][^>]*>([\s\S]*?)</t[dh]>)");
  for (auto R = std::sregex_iterator(Table.begin(), Table.end(), Row); R != std::sregex_iterator(); ++R) {
    const std::string RowHtml = (*R)[1];
    std::vector<std::string> Cells;
    for (auto C = std::sregex_iterator(RowHtml.begin(), RowHtml.end(), Cell); C != std::sregex_iterator(); ++C)
      Cells.push_back(CellText((*C)[1]));
    Cells.resize(6);
    Rows.push_back({Cells[0], Cells[1], Cells[2], Cells[3], Cells[4], Cells[5]});
  }
  return Rows;
}

// What the library reports: its names and units, and the values a host shows
// at open and at both ends of the normalised range. The page writes "—" for no unit.
std::vector<TParameterRow> LibraryRows(const fs::path& Path) {
  std::vector<TParameterRow> Rows;
  TFakeHost Host;
  const TLoadedEffect Plugin(Path.string(), &TFakeHost::Callback);
  auto OrDash = [](const std::string& Text) { return Text.empty() ? std::string("—") : Text; };
  for (TVstInt32 i = 0; i < Plugin->numParams; ++i) {
    TParameterRow& Row = Rows.emplace_back();
    Row.Index = std::to_string(i);
    Row.Name = Plugin.Text(effGetParamName, i);
    Row.Default = Shown(Plugin, i);
    Row.Unit = OrDash(Plugin.Text(effGetParamLabel, i));
    Plugin.SetParameter(i, 0.0f);
    Row.Minimum = Shown(Plugin, i);
    Plugin.SetParameter(i, 1.0f);
    Row.Maximum = Shown(Plugin, i);
  }
  return Rows;
}

TEST_F(InstalledManual, ParameterTableIsWhatTheInstalledLibraryReports) {
  const std::vector<TParameterRow> Library = LibraryRows(InstalledManual::Library());
  ASSERT_EQ(Library.size(), 12u);
  EXPECT_EQ(PageRows(ReadFile(Page())), Library);
}

// The logo of the installed library, clicked in its editor in a private Xvfb,
// hands the installed page's address to the desktop's opener (a script on PATH
// in place of xdg-open that writes what it receives).
TEST_F(InstalledManual, LogoOfTheInstalledLibraryOpensTheInstalledPage) {
  TXvfbServer Server;
  Display* Host = Server.DisplayName().empty() ? nullptr : XOpenDisplay(Server.DisplayName().c_str());
  if (!Host) GTEST_SKIP() << "Xvfb could not start";
  setenv("DISPLAY", Server.DisplayName().c_str(), 1);
  const fs::path Bin = Prefix / "bin", Out = Prefix / "opened";
  fs::create_directories(Bin);
  std::ofstream(Bin / "xdg-open") << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << Out.string() << ".tmp && mv "
                                  << Out.string() << ".tmp " << Out.string() << "\n";
  fs::permissions(Bin / "xdg-open", fs::perms::owner_all);
  setenv("PATH", (Bin.string() + ":" + getenv("PATH")).c_str(), 1);

  {
    TFakeHost FakeHost;
    const TLoadedEffect Plugin(Library().string(), &TFakeHost::Callback);
    const Window Parent = XCreateSimpleWindow(Host, DefaultRootWindow(Host), 20, 40, 360, 330, 0, 0, 0);
    XMapWindow(Host, Parent);
    XSync(Host, False);
    ASSERT_EQ(Plugin.EditOpen(reinterpret_cast<void*>(Parent)), 1);
    auto IdleUntil = [&](auto Done) {
      for (int i = 0; i < 1000; ++i) {
        XSync(Host, False);
        Plugin.EditIdle();
        if (Done()) return true;
        usleep(2000);
      }
      return false;
    };
    auto Viewable = [&] {
      Window Root, Up, *Kids = nullptr;
      unsigned Count = 0;
      XWindowAttributes Attributes{};
      XQueryTree(Host, Parent, &Root, &Up, &Kids, &Count);
      const bool Shown =
          Count == 1 && XGetWindowAttributes(Host, Kids[0], &Attributes) && Attributes.map_state == IsViewable;
      if (Kids) XFree(Kids);
      return Shown;
    };
    ASSERT_TRUE(IdleUntil(Viewable));
    // The logo sits at 150, 140 in the editor, 67 × 20 pixels; the editor at the parent's origin.
    int X, Y;
    Window Unused;
    XTranslateCoordinates(Host, Parent, DefaultRootWindow(Host), 183, 150, &X, &Y, &Unused);
    XTestFakeMotionEvent(Host, 0, X, Y, CurrentTime);
    XTestFakeButtonEvent(Host, 1, True, CurrentTime);
    XTestFakeButtonEvent(Host, 1, False, CurrentTime);
    EXPECT_TRUE(IdleUntil([&] { return fs::exists(Out); }));
    Plugin.EditClose();
    XDestroyWindow(Host, Parent);
  }
  XCloseDisplay(Host);
  EXPECT_EQ(ReadFile(Out), "1|" + FileAddress(fs::canonical(Page())) + "|");
}

}  // namespace
