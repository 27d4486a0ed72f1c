// The LV2 UI in a real X server, as a host runs it: a private Xvfb, a parent
// window on a connection of the test's own, the UI instantiated through its
// descriptor, idled, its pixels read back and input driven through XTest. The
// UI reaches the plug-in only through the write function and the port events:
// a gesture writes the control port, a port event moves what shows it (as the
// VST 2.4 library's editor shows the same value), the meter follows the level
// port of its source, and the host's own writes never come back to it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Host/LoadedEffect.h"
#include "LV2Plugin.h"
#include "LV2UIHost.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

// Last: the Xlib headers it brings define macros (None, Bool, Status) that would clash with the others.
#include "../XTestScene.h"

namespace {

constexpr int kWidth = 338, kHeight = 310;

// Places on the editor, in its coordinates.
constexpr TSpot kUpperPanelBorder{9, 60}, kLED{85, 151}, kInputBoxInside{21, 106}, kMeterFace{110, 194};
constexpr TSpot kDialRatio{208, 68}, kLogo{175, 150};
// Inside the upper panel's border: the four dials and their read-outs, on black.
constexpr TArea kUpperPanel{12, 12, 313, 110};
constexpr TArea kInputDial{16, 36, 64, 64}, kInputText{16, 98, 64, 17}, kOutputDial{96, 36, 64, 64};
constexpr TArea kRatioDial{176, 36, 64, 64}, kRatioText{176, 98, 64, 17};
// The VU meter with its caption.
constexpr TArea kMeter{80, 179, 168, 72};

int RedOf(unsigned long P) { return static_cast<int>((P >> 16) & 0xFF); }
int GreenOf(unsigned long P) { return static_cast<int>((P >> 8) & 0xFF); }
int BlueOf(unsigned long P) { return static_cast<int>(P & 0xFF); }

// The VST 2.4 library's editor in a host window of its own, with a host that only answers the handshake.
// Throws EHostError when the library does not load.
class TVSTEditor {
 public:
  TVSTEditor(Display* Host, Window Parent) : FHost(Host), FEffect(OMBREL_VST_LIBRARY, &Callback) {
    FEffect.EditOpen(reinterpret_cast<void*>(Parent));
  }
  ~TVSTEditor() { FEffect.EditClose(); }
  // A parameter's normalised value, as a host's setParameter gives it.
  void Set(int Index, float Normalised) { FEffect.SetParameter(Index, Normalised); }
  void Idle() {
    XSync(FHost, False);
    FEffect.EditIdle();
  }

 private:
  static TVstIntPtr VST_CALL Callback(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void*, float) {
    return Opcode == amVersion ? 2400 : 0;
  }

  Display* FHost;
  TLoadedEffect FEffect;
};

class LV2UIInX : public XTestScene {
 protected:
  void SetUp() override {
    XTestScene::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Parent = NewHostWindow(20);
  }
  void TearDown() override {
    UI.reset();
    XTestScene::TearDown();
  }

  // A new UI in the parent window, idled until its window shows.
  bool Open(bool OfferTouch = true) {
    UI = std::make_unique<TLV2UIHost>(Parent, kUIPluginURI, OfferTouch);
    return UI->Valid() && IdleUntil([&] { return Viewable(UI->Widget()); });
  }

  void Idle() override {
    XSync(Host, False);
    UI->Idle();
  }

  using XTestScene::Capture;
  TPixels Capture(const TArea& A) { return Capture(UI->Widget(), A); }
  unsigned long Pixel(TSpot At) { return Capture({At.X, At.Y, 1, 1}).at(0); }
  // Idles until Area shows something else than Before.
  bool ChangesFrom(const TArea& Area, const TPixels& Before) {
    return IdleUntil([&] { return Capture(Area) != Before; });
  }
  bool Shows(const TArea& Area, const TPixels& Expected) {
    return IdleUntil([&] { return Capture(Area) == Expected; });
  }

  void Click(TSpot At) {
    MoveTo(UI->Widget(), At);
    Button(1, true);
    Button(1, false);
  }
  using XTestScene::Drag;
  void Drag(TSpot At, int DY) { Drag(UI->Widget(), At, DY); }

  Window Parent = 0;
  std::unique_ptr<TLV2UIHost> UI;
};

void SavePng(const std::string& Path, const TPixels& Pixels, int Width, int Height) {
  std::vector<std::uint8_t> Rgb;
  for (unsigned long P : Pixels)
    Rgb.insert(Rgb.end(), {std::uint8_t(RedOf(P)), std::uint8_t(GreenOf(P)), std::uint8_t(BlueOf(P))});
  stbi_write_png(Path.c_str(), Width, Height, 3, Rgb.data(), Width * 3);
}

// A gesture on Port as the host hears it: its writes, between a grab and a release when it offers touch.
std::vector<std::string> Gesture(std::uint32_t Port, std::size_t Writes, bool Touch = true) {
  const std::string Name = std::to_string(Port);
  std::vector<std::string> Calls(Writes, "write " + Name);
  if (!Touch) return Calls;
  Calls.insert(Calls.begin(), "grab " + Name);
  Calls.push_back("release " + Name);
  return Calls;
}

std::size_t ColourCount(const TPixels& Pixels) { return std::set<unsigned long>(Pixels.begin(), Pixels.end()).size(); }

}  // namespace

TEST_F(LV2UIInX, ShowsTheEditorAt338By310InTheParentWindow) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(Children(Parent), std::vector<Window>{UI->Widget()});
  Window Root;
  int X, Y;
  unsigned Width, Height, BorderWidth, Depth;
  XGetGeometry(Host, UI->Widget(), &Root, &X, &Y, &Width, &Height, &BorderWidth, &Depth);
  EXPECT_EQ((std::vector<int>{X, Y, int(Width), int(Height)}), (std::vector<int>{0, 0, kWidth, kHeight}));
  EXPECT_EQ(UI->Resizes(), (std::vector<std::pair<int, int>>{{kWidth, kHeight}}));

  ASSERT_TRUE(IdleUntil([&] { return GreenOf(Pixel(kMeterFace)) > 150; })) << "the meter face lit";
  const TPixels Screen = Capture({0, 0, kWidth, kHeight});
  SavePng(OMBREL_UI_SCREENSHOT, Screen, kWidth, kHeight);
  EXPECT_GT(ColourCount(Screen), 2000u) << "far more than a blank window";
  EXPECT_GT(ColourCount(Capture(kRatioDial)), 100u) << "the ratio knob's artwork";
  EXPECT_GT(ColourCount(Capture(kMeter)), 100u) << "the meter's artwork";
  const unsigned long Border = Pixel(kUpperPanelBorder), Lamp = Pixel(kLED), Box = Pixel(kInputBoxInside);
  EXPECT_TRUE(std::abs(RedOf(Border) - 0x80) < 0x30 && std::abs(BlueOf(Border) - 0x80) < 0x30) << std::hex << Border;
  EXPECT_TRUE(RedOf(Lamp) > 160 && GreenOf(Lamp) < 120 && BlueOf(Lamp) < 120) << std::hex << Lamp;
  EXPECT_TRUE(std::abs(RedOf(Box) - 0x11) <= 4 && std::abs(GreenOf(Box) - 0x11) <= 4) << std::hex << Box;
  EXPECT_TRUE(UI->Writes().empty()) << "showing the editor wrote port " << UI->Writes().front().Port;
}

TEST_F(LV2UIInX, DraggingTheRatioDialWritesTheRatioPortAndNothingComesBack) {
  ASSERT_TRUE(Open());
  const TPixels Text = Capture(kRatioText);
  Drag(kDialRatio, -40);
  ASSERT_TRUE(IdleUntil([&] { return !UI->Writes().empty(); }));
  for (const TPortWrite& w : UI->Writes()) {
    EXPECT_EQ(w.Port, kRatio);
    EXPECT_EQ(w.Size, sizeof(float));
    EXPECT_EQ(w.Protocol, 0u);
  }
  const float Ratio = UI->Writes().back().Value;
  EXPECT_TRUE(Ratio > 10 && Ratio <= 100) << Ratio;
  EXPECT_TRUE(ChangesFrom(kRatioText, Text)) << "the ratio's read-out";
  // The host tells the UI the value it was written; the UI shows it and writes nothing more.
  UI->ClearWrites();
  const TPixels Dial = Capture(kRatioDial);
  UI->PortEvent(kRatio, Ratio);
  UI->PortEvent(kOutputGain, 12);
  ASSERT_TRUE(ChangesFrom(kOutputDial, Capture(kOutputDial)));
  EXPECT_EQ(Capture(kRatioDial), Dial);
  EXPECT_TRUE(UI->Writes().empty());
}

// A drag grabs the port, writes it and releases it, through the host's touch
// feature; a host that offers none gets the writes alone.
TEST_F(LV2UIInX, DraggingADialTouchesItsPortAroundTheWrites) {
  for (const bool OfferTouch : {true, false}) {
    SCOPED_TRACE(OfferTouch ? "with touch" : "without touch");
    UI.reset();
    ASSERT_TRUE(Open(OfferTouch));
    Drag(kDialRatio, -40);
    ASSERT_TRUE(IdleUntil(
        [&] { return !UI->Writes().empty() && (!OfferTouch || UI->PortCalls().back().starts_with("release")); }));
    EXPECT_EQ(UI->PortCalls(), Gesture(kRatio, UI->Writes().size(), OfferTouch));
  }
}

// The host cleans the UI up under a drag: the port is released all the same, and nothing is written after.
TEST_F(LV2UIInX, CleanupMidDragReleasesThePort) {
  ASSERT_TRUE(Open());
  MoveTo(UI->Widget(), kDialRatio);
  Button(1, true);
  MoveTo(UI->Widget(), kDialRatio, -20);
  ASSERT_TRUE(IdleUntil([&] { return !UI->Writes().empty(); }));
  UI->Cleanup();
  EXPECT_EQ(UI->PortCalls(), Gesture(kRatio, UI->Writes().size()));
  XTestFakeButtonEvent(Host, 1, False, CurrentTime);
  XSync(Host, False);
}

// The lamp is "On/Off", the enabled port the other way round: lit, the plug-in processes.
TEST_F(LV2UIInX, ClickingTheLampWritesTheEnabledPort) {
  ASSERT_TRUE(Open());
  Click(kLED);
  ASSERT_TRUE(IdleUntil([&] { return !UI->Writes().empty(); }));
  ASSERT_EQ(UI->Writes().size(), 1u);
  EXPECT_EQ(UI->Writes()[0].Port, kEnabled);
  EXPECT_EQ(UI->Writes()[0].Value, 0.0f);
  ASSERT_TRUE(IdleUntil([&] { return RedOf(Pixel(kLED)) < 120; })) << "the lamp dims";
  Click(kLED);
  ASSERT_TRUE(IdleUntil([&] { return UI->Writes().size() == 2; }));
  EXPECT_EQ(UI->Writes()[1].Value, 1.0f);
}

// Input at 6 dB shows on the dial and the read-out as the VST 2.4 editor shows
// it; a value out of range shows as its limit, one that is no number changes nothing.
TEST_F(LV2UIInX, InputPortEventMovesTheDialAndItsText) {
  ASSERT_TRUE(Open());
  const TPixels Dial = Capture(kInputDial), Text = Capture(kInputText);
  UI->PortEvent(kInputGain, 6.0f);
  ASSERT_TRUE(ChangesFrom(kInputDial, Dial));
  ASSERT_TRUE(ChangesFrom(kInputText, Text));
  const TPixels At6 = Capture(kUpperPanel);

  const Window VSTParent = NewHostWindow(420);
  TVSTEditor VST(Host, VSTParent);
  VST.Set(kInputGain, (6.0f + 24) / 48);
  const bool VSTShows = IdleUntil([&] {
    VST.Idle();
    const std::vector<Window> Kids = Children(VSTParent);
    return Kids.size() == 1 && Capture(Kids[0], kUpperPanel) == At6;
  });
  EXPECT_TRUE(VSTShows) << "the VST 2.4 editor shows another upper panel at Input 6 dB";

  // The ratio's read-out shows the parameter itself, so an unclamped value would show there.
  UI->PortEvent(kRatio, 100.0f);
  ASSERT_TRUE(ChangesFrom(kUpperPanel, At6));
  const TPixels AtLimit = Capture(kUpperPanel);
  UI->PortEvent(kRatio, 10.0f);
  ASSERT_TRUE(Shows(kUpperPanel, At6));
  UI->PortEvent(kRatio, 1000.0f);
  EXPECT_TRUE(Shows(kUpperPanel, AtLimit)) << "a ratio of 1000 shows as the limit, 100";
  const std::vector<TArea> Kept = {kInputDial, kInputText, kRatioDial, kRatioText};
  const auto CaptureKept = [&] {
    std::vector<TPixels> Areas;
    for (const TArea& Area : Kept) Areas.push_back(Capture(Area));
    return Areas;
  };
  const std::vector<TPixels> Before = CaptureKept();
  for (float NotANumber : {NAN, INFINITY, -INFINITY}) {
    UI->PortEvent(kInputGain, NotANumber);
    UI->PortEvent(kRatio, NotANumber);
  }
  // Port events show at the same idle tick: once Output shows, the others would have too.
  UI->PortEvent(kOutputGain, 3.0f);
  ASSERT_TRUE(ChangesFrom(kOutputDial, Capture(kOutputDial)));
  EXPECT_TRUE(CaptureKept() == Before) << "a value that is no number showed";
  EXPECT_TRUE(UI->Writes().empty()) << "a port event wrote port " << UI->Writes().front().Port;
}

// With each source chosen through its port, the needle follows that source's
// level port and no other: the other two at 0 dB leave it at rest.
TEST_F(LV2UIInX, MeterFollowsTheLevelPortOfItsSource) {
  ASSERT_TRUE(Open());
  for (std::uint32_t Source = 0; Source < 3; ++Source) {
    SCOPED_TRACE("source " + std::to_string(Source));
    for (std::uint32_t Meter = kLevelIn; Meter <= kLevelOut; ++Meter) UI->PortEvent(Meter, -120);
    const TPixels Before = Capture(kMeter);
    UI->PortEvent(kMeterDisplay, static_cast<float>(Source));
    if (Source != 0) {
      ASSERT_TRUE(ChangesFrom(kMeter, Before)) << "the caption names the source";
    }
    const TPixels Rest = Capture(kMeter);
    for (std::uint32_t Meter = kLevelIn; Meter <= kLevelOut; ++Meter) UI->PortEvent(Meter, 0);
    ASSERT_TRUE(ChangesFrom(kMeter, Rest)) << "the needle moves to 0 dB";
    UI->PortEvent(kLevelIn + Source, -120);
    EXPECT_TRUE(Shows(kMeter, Rest)) << "the other levels move the needle";
  }
  EXPECT_TRUE(UI->Writes().empty());
}

// The logo opens the manual in the bundle beside the library: its address goes
// to the desktop's opener (a script on PATH in place of xdg-open that writes what it receives).
TEST_F(LV2UIInX, LogoOpensTheManualInTheBundle) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(Open());
  const fs::path Bin = fs::temp_directory_path() / ("ombrel-lv2-ui-" + std::to_string(getpid())), Out = Bin / "opened";
  fs::create_directories(Bin);
  std::ofstream(Bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > " << Out << ".tmp && mv " << Out << ".tmp " << Out
                                  << "\n";
  fs::permissions(Bin / "xdg-open", fs::perms::owner_all);
  const std::string Path = getenv("PATH");
  setenv("PATH", (Bin.string() + ":" + Path).c_str(), 1);
  Click(kLogo);
  for (int i = 0; i < 500 && !fs::exists(Out); ++i) usleep(10000);
  std::ifstream Opened(Out);
  const std::string Address{std::istreambuf_iterator<char>(Opened), {}};
  const fs::path Manual = fs::path(OMBREL_LV2_UI_LIBRARY).parent_path() / "ombrel-leveling-amplifier" / "manual.html";
  EXPECT_EQ(Address, "file://" + fs::weakly_canonical(Manual).string());
  setenv("PATH", Path.c_str(), 1);
  fs::remove_all(Bin);
}

TEST_F(LV2UIInX, CleanupClosesTheWindowAndTheXConnection) {
  const auto OpenFiles = [] {
    const std::filesystem::directory_iterator Files("/proc/self/fd");
    return std::distance(begin(Files), end(Files));
  };
  ASSERT_TRUE(Open());  // a first UI, so that what the library sets up once is there
  UI.reset();
  const auto Before = OpenFiles();
  ASSERT_TRUE(Open());
  EXPECT_GT(OpenFiles(), Before) << "the UI has a connection of its own";
  UI.reset();
  EXPECT_EQ(OpenFiles(), Before);
  EXPECT_TRUE(Children(Parent).empty());
}

// Refused: another plug-in's URI, an X server the UI cannot reach.
TEST_F(LV2UIInX, RefusesWhatItCannotShowIn) {
  EXPECT_FALSE(TLV2UIHost(Parent, "urn:ombrel:another").Valid());
  const std::string Display = getenv("DISPLAY");
  setenv("DISPLAY", ":65000", 1);
  EXPECT_FALSE(TLV2UIHost(Parent).Valid()) << "no X server";
  setenv("DISPLAY", Display.c_str(), 1);
  EXPECT_TRUE(Children(Parent).empty());
  EXPECT_TRUE(TLV2UIHost(Parent).Valid());
}

// A host that embeds no window passes no parent: the UI shows in a top-level
// window of its own between the host's show and hide, and the user may close it.
class LV2UIOwnWindow : public LV2UIInX {
 protected:
  // A new UI without a parent window, shown and idled until its own window shows.
  bool OpenOwn() {
    UI = std::make_unique<TLV2UIHost>(0);
    return UI->Valid() && ShowAgain();
  }
  bool ShowAgain() {
    return UI->Show() == 0 && IdleUntil([&] { return Viewable(Editor()); });
  }

  // The windows on the screen titled with the plug-in's name.
  std::vector<Window> OwnWindows() {
    std::vector<Window> Titled;
    for (const Window W : Children(DefaultRootWindow(Host))) {
      char* Name = nullptr;
      if (XFetchName(Host, W, &Name) && Name && std::string(Name) == kPluginName) Titled.push_back(W);
      if (Name) XFree(Name);
    }
    return Titled;
  }
  // The editor's window in the UI's own window; none while that does not show.
  Window Editor() {
    const std::vector<Window> Own = OwnWindows();
    const std::vector<Window> Kids = Own.size() == 1 ? Children(Own[0]) : std::vector<Window>{};
    return Kids.size() == 1 ? Kids[0] : 0;
  }
  static long OpenFiles() {
    const std::filesystem::directory_iterator Files("/proc/self/fd");
    return static_cast<long>(std::distance(begin(Files), end(Files)));
  }

  static constexpr const char* kPluginName = "Ombrel Leveling Amplifier";
};

TEST_F(LV2UIOwnWindow, ShowOpensTheEditorInATopLevelWindowOfAFixedSize) {
  UI = std::make_unique<TLV2UIHost>(0);
  ASSERT_TRUE(UI->Valid());
  EXPECT_EQ(UI->Widget(), 0u);
  EXPECT_TRUE(OwnWindows().empty()) << "a window before the host shows the UI";
  ASSERT_TRUE(ShowAgain());
  const Window Own = OwnWindows().at(0);
  Window Root;
  int X, Y;
  unsigned Width, Height, BorderWidth, Depth;
  XGetGeometry(Host, Own, &Root, &X, &Y, &Width, &Height, &BorderWidth, &Depth);
  EXPECT_EQ((std::vector<int>{int(Width), int(Height)}), (std::vector<int>{kWidth, kHeight}));
  XGetGeometry(Host, Editor(), &Root, &X, &Y, &Width, &Height, &BorderWidth, &Depth);
  EXPECT_EQ((std::vector<int>{X, Y, int(Width), int(Height)}), (std::vector<int>{0, 0, kWidth, kHeight}));

  XSizeHints Size{};
  long Supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(Host, Own, &Size, &Supplied));
  EXPECT_EQ(Size.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
  EXPECT_EQ((std::vector<int>{Size.min_width, Size.min_height, Size.max_width, Size.max_height}),
            (std::vector<int>{kWidth, kHeight, kWidth, kHeight}));
  XWMHints* Hints = XGetWMHints(Host, Own);
  ASSERT_NE(Hints, nullptr);
  EXPECT_TRUE((Hints->flags & InputHint) && !Hints->input) << "the window takes the keyboard";
  XFree(Hints);
  Atom* Protocols = nullptr;
  int Count = 0;
  ASSERT_TRUE(XGetWMProtocols(Host, Own, &Protocols, &Count));
  EXPECT_EQ(std::vector<Atom>(Protocols, Protocols + Count),
            std::vector<Atom>{XInternAtom(Host, "WM_DELETE_WINDOW", False)});
  XFree(Protocols);

  EXPECT_TRUE(IdleUntil([&] { return ColourCount(Capture(Editor(), {0, 0, kWidth, kHeight})) > 2000; }));
  EXPECT_EQ(UI->Show(), 0) << "a second show";
  EXPECT_EQ(OwnWindows().size(), 1u);
  EXPECT_TRUE(UI->Resizes().empty());
  EXPECT_TRUE(UI->Writes().empty()) << "showing the editor wrote port " << UI->Writes().front().Port;
  EXPECT_EQ(UI->Idle(), 0);
}

TEST_F(LV2UIOwnWindow, DraggingADialInItWritesThePort) {
  ASSERT_TRUE(OpenOwn());
  XTestScene::Drag(Editor(), kDialRatio, -40);
  ASSERT_TRUE(IdleUntil([&] { return !UI->Writes().empty() && UI->PortCalls().back().starts_with("release"); }));
  EXPECT_EQ(UI->PortCalls(), Gesture(kRatio, UI->Writes().size()));
  EXPECT_TRUE(UI->Writes().back().Value > 10) << UI->Writes().back().Value;
}

// Hidden, the window goes with its X connection; shown again, it comes back.
TEST_F(LV2UIOwnWindow, HideClosesTheWindowAndShowOpensItAgain) {
  ASSERT_TRUE(OpenOwn());
  ASSERT_EQ(UI->Hide(), 0);
  EXPECT_TRUE(OwnWindows().empty());
  const long Before = OpenFiles();
  ASSERT_TRUE(ShowAgain());
  EXPECT_GT(OpenFiles(), Before);
  ASSERT_EQ(UI->Hide(), 0);
  EXPECT_TRUE(OwnWindows().empty());
  EXPECT_EQ(OpenFiles(), Before);
  EXPECT_EQ(UI->Hide(), 0) << "a second hide";
  EXPECT_EQ(UI->Idle(), 0) << "hidden by the host, not closed by the user";
  EXPECT_TRUE(ShowAgain());
}

// Hidden under a drag: the port is released all the same, and nothing is written after.
TEST_F(LV2UIOwnWindow, HideMidDragReleasesThePort) {
  ASSERT_TRUE(OpenOwn());
  MoveTo(Editor(), kDialRatio);
  Button(1, true);
  MoveTo(Editor(), kDialRatio, -20);
  ASSERT_TRUE(IdleUntil([&] { return !UI->Writes().empty(); }));
  ASSERT_EQ(UI->Hide(), 0);
  XTestFakeButtonEvent(Host, 1, False, CurrentTime);
  for (int i = 0; i < 5; ++i) Idle();
  EXPECT_EQ(UI->PortCalls(), Gesture(kRatio, UI->Writes().size()));
}

// The user closes the window: it goes, and idle says so until the host shows the UI again.
TEST_F(LV2UIOwnWindow, ClosingTheWindowEndsTheUIUntilShownAgain) {
  ASSERT_TRUE(OpenOwn());
  AskToClose(OwnWindows().at(0));
  ASSERT_TRUE(IdleUntil([&] { return UI->Idle() == 1; }));
  EXPECT_TRUE(OwnWindows().empty());
  EXPECT_EQ(UI->Idle(), 1);
  EXPECT_EQ(UI->Hide(), 0);
  EXPECT_EQ(UI->Idle(), 1);
  ASSERT_TRUE(ShowAgain());
  EXPECT_EQ(UI->Idle(), 0);
}

// The host's window holds the editor already: show and hide change nothing.
TEST_F(LV2UIOwnWindow, ShowAndHideLeaveTheEditorInTheHostsWindow) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(UI->Show(), 0);
  EXPECT_EQ(UI->Hide(), 0);
  EXPECT_EQ(UI->Idle(), 0);
  EXPECT_TRUE(OwnWindows().empty());
  EXPECT_EQ(Children(Parent), std::vector<Window>{UI->Widget()});
  EXPECT_TRUE(Viewable(UI->Widget()));
}

// Without an X server there is no window to show: show fails, and the UI stays hidden.
TEST_F(LV2UIOwnWindow, ShowFailsWithoutAnXServer) {
  const std::string Display = getenv("DISPLAY");
  setenv("DISPLAY", ":65000", 1);
  UI = std::make_unique<TLV2UIHost>(0);
  ASSERT_TRUE(UI->Valid());
  EXPECT_NE(UI->Show(), 0);
  EXPECT_EQ(UI->Idle(), 0);
  setenv("DISPLAY", Display.c_str(), 1);
  EXPECT_TRUE(ShowAgain());
}

TEST(LV2UIDescriptor, IsTheX11UIWithTheIdleAndShowInterfaces) {
  const LV2UI_Descriptor& Descriptor = UIDescriptor();
  EXPECT_STREQ(Descriptor.URI, "urn:ombrel:leveling-amplifier#ui");
  for (const char* Uri : {LV2_UI__idleInterface, LV2_UI__showInterface})
    EXPECT_NE(Descriptor.extension_data(Uri), nullptr) << Uri;
  for (const char* Uri : {LV2_UI__resize, "http://lv2plug.in/ns/ext/options#interface", ""})
    EXPECT_EQ(Descriptor.extension_data(Uri), nullptr) << Uri;
}
