// Debian's Qtractor as a user runs it with the CLAP library: a session file
// with the plug-in on an audio track loads it, the plug-in's entry in the
// track list opens its editor at its own size, and a dial turned in the editor
// is what Qtractor saves for the parameter. Qtractor runs on the suite's
// Xvfb, on a JACK server of the test's own (the dummy backend) and, as there is
// no sound card, on a stand-in ALSA sequencer preloaded into it; its
// configuration and session live in a scratch directory. A peer's CLAP
// plug-in (Zam's) goes through the same steps first, as far as a peer can.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "../Tools/TestFiles.h"
#include "../XTestScene.h"
#include "ChildProcess.h"

namespace {

// The plug-in's entry in the first track's plug-in list, in Qtractor's main
// window as it lays itself out on the suite's 1024 × 768 screen.
constexpr TSpot kTrackPluginEntry{185, 180};
// Where the session puts the editor: clear of that entry.
constexpr TSpot kEditorPosition{600, 300};
constexpr TSpot kDialRatio{208, 68};
constexpr int kEditorWidth = 338, kEditorHeight = 310;

std::string Slurp(const std::string& Path) {
  std::ifstream File(Path);
  std::stringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

// The value Qtractor saved for the parameter of this name, or none while the
// session holds none. Qtractor writes a parameter's attributes in no fixed order.
std::optional<double> SavedParameter(const std::string& Session, const std::string& Name) {
  const std::size_t Param = Session.find(" name=\"" + Name + "\"");
  const std::size_t Start = Session.find('>', Param), End = Session.find("</param>", Start);
  if (Param == std::string::npos || Start == std::string::npos || End == std::string::npos) return std::nullopt;
  return std::stod(Session.substr(Start + 1, End - Start - 1));
}

std::string WindowName(Display* D, Window W) {
  char* Name = nullptr;
  if (!XFetchName(D, W, &Name) || !Name) return "";
  const std::string Result = Name;
  XFree(Name);
  return Result;
}

// The session Qtractor opens: one stereo audio track with the CLAP plug-in of
// this file on it, and where its editor goes when it opens.
std::string Session(const std::string& Directory, const std::string& Plugin) {
  std::string Text = R"(<!DOCTYPE qtractorSession>
<session name="leveled" version="Qtractor 0.9.31">
 <properties>
  <directory>@DIRECTORY@</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <tracks>
  <track name="Track 1" type="audio">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <plugins>
    <plugin type="CLAP">
     <filename>@PLUGIN@</filename>
     <index>0</index>
     <activated>1</activated>
     <editor-pos>@EDITOR_POSITION@</editor-pos>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
)";
  const std::pair<std::string, std::string> Fields[] = {
      {"@DIRECTORY@", Directory},
      {"@PLUGIN@", Plugin},
      {"@EDITOR_POSITION@", std::to_string(kEditorPosition.X) + "," + std::to_string(kEditorPosition.Y)}};
  for (const auto& [Field, Value] : Fields) Text.replace(Text.find(Field), Field.size(), Value);
  return Text;
}

class TQtractor : public XTestScene {
 protected:
  void SetUp() override {
    XTestScene::SetUp();
    if (IsSkipped()) return;
    if (!Exists(QTRACTOR) || !Exists(JACKD)) GTEST_SKIP() << "qtractor or jackd is not installed";
    for (const char* Directory : {"HOME", "config/rncbc.org", "runtime", "session"})
      std::filesystem::create_directories(FScratch.Path(Directory));
    chmod(FScratch.Path("runtime").c_str(), 0700);
    std::ofstream(FScratch.Path("config/rncbc.org/Qtractor.conf"))
        << "[AutoSave]\nEnabled=false\n\n"
           "[Options]\nDisplay\\StdoutCapture=false\nLogging\\MessagesLog=true\n"
           "Logging\\MessagesLogPath="
        << Log() << "\n\n[Plugins]\nClapPaths=" << std::filesystem::path(OMBREL_CLAP_PATH).parent_path().string()
        << "\n";
    Jack.emplace(std::vector<std::string>{JACKD, "-t", "10000", "-d", "dummy", "-r", "48000", "-p", "256"},
                 std::vector<std::string>{JackServer()}, FScratch.Path("jackd.log"));
    // A client can be refused while several servers start at once: asked again until one is let in.
    const std::string Check = "JACK_NO_START_SERVER=1 jack_lsp -s " + JackServerName() + " >/dev/null 2>&1";
    ASSERT_TRUE(IdleUntil([&] { return !Jack->Running() || std::system(Check.c_str()) == 0; }) && Jack->Running())
        << "jackd did not start:\n"
        << Slurp(FScratch.Path("jackd.log"));
  }
  void TearDown() override {
    Qtractor.reset();
    Jack.reset();
    XTestScene::TearDown();
  }

  // A bounded wait of up to half a minute: Qtractor's start takes seconds, more on a busy machine.
  void Idle() override {
    XSync(Host, False);
    usleep(60000);
  }

  std::string JackServerName() const { return "ombrel-qtractor-" + std::to_string(getpid()); }
  std::string JackServer() const { return "JACK_DEFAULT_SERVER=" + JackServerName(); }
  std::string Log() const { return FScratch.Path("messages.log"); }
  std::string SessionFile() const { return FScratch.Path("session/leveled.qtr"); }
  std::string Diagnostics() const {
    return "Qtractor's messages:\n" + Slurp(Log()) + "\nThe session file:\n" + Slurp(SessionFile());
  }

  // Writes the session with the plug-in and opens it in Qtractor; true once its main window shows it with
  // its engine running. On a busy machine the engine's JACK client can be refused at the start: Qtractor
  // then says so in its log, and is started again.
  bool OpenSession(const std::string& Plugin) {
    std::ofstream(SessionFile()) << Session(FScratch.Path("session"), Plugin);
    for (int Attempt = 0; Attempt < 3; ++Attempt) {
      std::filesystem::remove(Log());
      Qtractor.emplace(
          std::vector<std::string>{QTRACTOR, SessionFile()},
          std::vector<std::string>{"HOME=" + FScratch.Path("HOME"), "XDG_CONFIG_HOME=" + FScratch.Path("config"),
                                   "XDG_RUNTIME_DIR=" + FScratch.Path("runtime"), "QT_QPA_PLATFORM=xcb", JackServer(),
                                   "JACK_NO_START_SERVER=1", std::string("LD_PRELOAD=") + ALSA_SEQ_STAND_IN},
          FScratch.Path("qtractor.log"));
      const bool Shown = IdleUntil([&] { return (MainWindow = TopLevel(SessionFile())) != 0 || EngineRefused(); });
      if (!EngineRefused()) return Shown;
      Qtractor.reset();
      MainWindow = 0;
    }
    return false;
  }
  bool EngineRefused() const { return Slurp(Log()).find("engine could not be started") != std::string::npos; }

  // The first top-level window whose name starts with Prefix, or none.
  Window TopLevel(const std::string& Prefix) {
    for (Window W : Children(DefaultRootWindow(Host)))
      if (WindowName(Host, W).rfind(Prefix, 0) == 0 && Viewable(W)) return W;
    return 0;
  }

  // Double-clicks the plug-in's entry in the track list, which opens its
  // editor; the window Qtractor holds it in (named after the plug-in and the
  // track) once it shows, or none.
  Window OpenEditor(const std::string& PluginName) {
    MoveTo(MainWindow, kTrackPluginEntry);
    for (int Click = 0; Click < 2; ++Click) {
      Button(1, true);
      Button(1, false);
    }
    Window Frame = 0;
    IdleUntil([&] { return (Frame = TopLevel(PluginName + " - Track 1")) != 0 && Children(Frame).size() == 1; });
    return Frame;
  }

  // Has Qtractor save the session (its answer to SIGUSR1) and gives back the
  // saved value of the parameter once it differs from Before.
  std::optional<double> SaveAndRead(const std::string& Name, std::optional<double> Before = std::nullopt) {
    Qtractor->Signal(SIGUSR1);
    std::optional<double> Saved;
    IdleUntil([&] {
      Saved = SavedParameter(Slurp(SessionFile()), Name);
      return Saved && Saved != Before;
    });
    return Saved != Before ? Saved : std::nullopt;
  }

  static XWindowAttributes Attributes(Display* D, Window W) {
    XWindowAttributes A{};
    XGetWindowAttributes(D, W, &A);
    return A;
  }

  TScratch FScratch;
  std::optional<TChildProcess> Jack, Qtractor;
  Window MainWindow = 0;
};

TEST_F(TQtractor, OpensAPeersEditorFromTheSession) {
  REQUIRE_PEER(ZAM_CLAP_PATH);
  ASSERT_TRUE(OpenSession(ZAM_CLAP_PATH)) << Diagnostics();
  EXPECT_NE(OpenEditor("ZamCompX2"), 0u) << Diagnostics();
}

TEST_F(TQtractor, OpensOurEditorAtItsSizeFromTheSession) {
  ASSERT_TRUE(OpenSession(OMBREL_CLAP_PATH)) << Diagnostics();
  const Window Frame = OpenEditor("Ombrel Leveling Amplifier");
  ASSERT_NE(Frame, 0u) << Diagnostics();
  const XWindowAttributes Editor = Attributes(Host, Children(Frame)[0]), Held = Attributes(Host, Frame);
  EXPECT_EQ(Editor.width, kEditorWidth);
  EXPECT_EQ(Editor.height, kEditorHeight);
  EXPECT_EQ(Held.width, kEditorWidth) << "Qtractor's window fits the editor";
  EXPECT_EQ(Held.height, kEditorHeight);
}

TEST_F(TQtractor, SavesTheValueOfADialTurnedInOurEditor) {
  ASSERT_TRUE(OpenSession(OMBREL_CLAP_PATH)) << Diagnostics();
  const Window Frame = OpenEditor("Ombrel Leveling Amplifier");
  ASSERT_NE(Frame, 0u) << Diagnostics();
  const std::optional<double> Before = SaveAndRead("Ratio");
  ASSERT_EQ(Before, 10.0) << "the default ratio, 1 : 10\n" << Diagnostics();
  Drag(Children(Frame)[0], kDialRatio, -40);
  const std::optional<double> After = SaveAndRead("Ratio", Before);
  ASSERT_TRUE(After) << "Qtractor saved no new ratio\n" << Diagnostics();
  EXPECT_GT(*After, *Before) << "a dial turned up raises its value";
}

}  // namespace
