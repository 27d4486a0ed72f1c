// A peer's CLAP editor embedded in an X11 window of ours on a private Xvfb,
// idled through our host's timers, as the binding's editor will be.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "../XvfbServer.h"
#include "ClapInstance.h"
#include "ClapLibrary.h"
#include "ClapTestHost.h"

namespace {

// Xlib's input-method tables, which the peer's editor opens, are never freed: what is allocated while one of
// these lives is not the test's to free.
class TForeignAllocations {
 public:
  TForeignAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~TForeignAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  TForeignAllocations(const TForeignAllocations&) = delete;
  TForeignAllocations& operator=(const TForeignAllocations&) = delete;
};

// The parent window a host gives an embedded editor, on a display of its own.
class THostWindow {
 public:
  explicit THostWindow(const std::string& DisplayName) : FDisplay(XOpenDisplay(DisplayName.c_str())) {
    if (!FDisplay) return;
    FWindow = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(FDisplay, FWindow);
    XSync(FDisplay, False);
  }
  ~THostWindow() {
    if (!FDisplay) return;
    XDestroyWindow(FDisplay, FWindow);
    XCloseDisplay(FDisplay);
  }
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;

  Window Id() const { return FWindow; }

  // The editors embedded in it.
  unsigned Children() const {
    XSync(FDisplay, False);
    Window Root, Parent, *Windows = nullptr;
    unsigned Count = 0;
    XQueryTree(FDisplay, FWindow, &Root, &Parent, &Windows, &Count);
    if (Windows) XFree(Windows);
    return Count;
  }

 private:
  Display* FDisplay;
  Window FWindow = 0;
};

TEST(ZamCompX2Editor, EmbedsInOurX11WindowAndIdlesOnOurTimer) {
  TXvfbServer Server;
  ASSERT_FALSE(Server.DisplayName().empty()) << "Xvfb did not start";
  setenv("DISPLAY", Server.DisplayName().c_str(), 1);  // the editor opens the display it names
  THostWindow Parent(Server.DisplayName());
  TClapLibrary Library(ZAM_CLAP_DIR "/ZamCompX2.clap");
  TClapTestHost Host;
  TClapInstance Instance(Library, Host, "com.zamaudio.ZamCompX2");
  const TClapPlugin* Plugin = &Instance.Plugin();
  const auto* Gui = Instance.Extension<TClapPluginGui>(kClapExtGui);
  const auto* Timers = Instance.Extension<TClapPluginTimerSupport>(kClapExtTimerSupport);
  ASSERT_TRUE(Gui && Timers);
  EXPECT_TRUE(Gui->IsApiSupported(Plugin, kClapWindowApiX11, false));
  EXPECT_FALSE(Gui->IsApiSupported(Plugin, kClapWindowApiWin32, false));
  {
    TForeignAllocations Foreign;
    ASSERT_TRUE(Gui->Create(Plugin, kClapWindowApiX11, false));
    TClapWindow Window = {kClapWindowApiX11, {}};
    Window.X11 = Parent.Id();
    ASSERT_TRUE(Gui->SetParent(Plugin, &Window));
    std::uint32_t Width = 0, Height = 0;
    EXPECT_TRUE(Gui->GetSize(Plugin, &Width, &Height));
    EXPECT_GT(Width, 0u);
    EXPECT_GT(Height, 0u);
    EXPECT_FALSE(Gui->CanResize(Plugin));
    EXPECT_TRUE(Gui->Show(Plugin));
    EXPECT_EQ(Parent.Children(), 1u);
    ASSERT_EQ(Host.Timers().size(), 1u);
    for (int Tick = 0; Tick < 3; ++Tick) Timers->OnTimer(Plugin, Host.Timers().begin()->first);
    EXPECT_TRUE(Gui->Hide(Plugin));
    Gui->Destroy(Plugin);
  }
  EXPECT_TRUE(Host.Timers().empty());
  EXPECT_EQ(Parent.Children(), 0u);
  unsetenv("DISPLAY");
}

}  // namespace
