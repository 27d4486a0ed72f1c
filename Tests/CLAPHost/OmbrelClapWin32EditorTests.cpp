// Our plug-in's editor through CLAP's GUI extension on Windows: embedded in a
// window of the test's as a child of the HWND it is given, at its fixed size;
// idled by the host's timer, or on a host without timers by a timer of the
// thread's message loop, so that a value the host sets shows on its dial.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "ClapEventLists.h"
#include "ClapInstance.h"
#include "ClapLibrary.h"
#include "ClapTestHost.h"

namespace {

constexpr char kPluginId[] = "urn:ombrel:leveling-amplifier";
constexpr TClapId kRatio = 5;
// The ratio dial's square in the editor.
constexpr RECT kDialRatio = {188, 48, 228, 88};

LRESULT CALLBACK FrameProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
  return DefWindowProcW(Window, Message, W, L);
}

// The pixels of Area of Window as the screen shows them, row by row.
std::vector<std::uint32_t> Pixels(HWND Window, const RECT& Area) {
  const int Width = Area.right - Area.left, Height = Area.bottom - Area.top;
  HDC Screen = GetDC(Window);
  HDC Memory = CreateCompatibleDC(Screen);
  BITMAPINFO Info{};
  Info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* Bits = nullptr;
  HBITMAP Bitmap = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ Old = SelectObject(Memory, Bitmap);
  BitBlt(Memory, 0, 0, Width, Height, Screen, Area.left, Area.top, SRCCOPY);
  GdiFlush();
  const auto* First = static_cast<const std::uint32_t*>(Bits);
  std::vector<std::uint32_t> Copy(First, First + Width * Height);
  SelectObject(Memory, Old);
  DeleteObject(Bitmap);
  DeleteDC(Memory);
  ReleaseDC(Window, Screen);
  return Copy;
}

// Whether the pixels show a drawing rather than one flat colour.
bool Painted(std::vector<std::uint32_t> Pixels) {
  std::sort(Pixels.begin(), Pixels.end());
  return std::unique(Pixels.begin(), Pixels.end()) - Pixels.begin() > 10;
}

class OmbrelClapWin32Editor : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW Class{};
    Class.lpfnWndProc = FrameProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"OmbrelClapTestFrame";
    RegisterClassW(&Class);
    Frame = CreateWindowExW(0, Class.lpszClassName, L"CLAP host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, nullptr,
                            Class.hInstance, nullptr);
    ASSERT_NE(Frame, nullptr);
    ShowWindow(Frame, SW_SHOWNORMAL);
  }
  void TearDown() override {
    Instance.reset();
    if (Frame) DestroyWindow(Frame);
  }

  // Opens the instance on a host that idles it with Service, and its editor in the frame.
  bool Open(TClapTestHost::TIdleService Service) {
    Host.emplace(Service);
    Instance.emplace(Library, *Host, kPluginId);
    Plugin = &Instance->Plugin();
    Gui = Instance->Extension<TClapPluginGui>(kClapExtGui);
    TClapWindow Window = {kClapWindowApiWin32, {}};
    Window.Win32 = Frame;
    return Gui && Gui->Create(Plugin, kClapWindowApiWin32, false) && Gui->SetParent(Plugin, &Window) &&
           Gui->Show(Plugin) && Editor();
  }
  HWND Editor() const { return GetWindow(Frame, GW_CHILD); }

  // The host's message loop for a while, or until Done holds; it serves no plug-in timer.
  template <class TDone>
  bool PumpUntil(TDone Done) {
    for (int Round = 0; Round < 1000; ++Round) {
      MSG Message;
      while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Message);
      if (Done()) return true;
      Sleep(5);
    }
    return false;
  }

  void SetParam(TClapId Param, double Value) {
    TClapInputEventList In;
    In.AddParamValue(0, Param, Value);
    TClapOutputEventList Out;
    Instance->Extension<TClapPluginParams>(kClapExtParams)->Flush(Plugin, In.Record(), Out.Record());
  }

  TClapLibrary Library{OMBREL_CLAP_PATH};
  std::optional<TClapTestHost> Host;
  std::optional<TClapInstance> Instance;
  const TClapPlugin* Plugin = nullptr;
  const TClapPluginGui* Gui = nullptr;
  HWND Frame = nullptr;
};

TEST_F(OmbrelClapWin32Editor, EmbedsAtItsFixedSizeAndIdlesOnAHostTimer) {
  ASSERT_TRUE(Open(TClapTestHost::TIdleService::Timers));
  EXPECT_FALSE(Gui->IsApiSupported(Plugin, kClapWindowApiX11, false));
  EXPECT_FALSE(Gui->IsApiSupported(Plugin, kClapWindowApiWin32, true)) << "embedded only";
  const char* Api = nullptr;
  bool IsFloating = true;
  ASSERT_TRUE(Gui->GetPreferredApi(Plugin, &Api, &IsFloating));
  EXPECT_STREQ(Api, kClapWindowApiWin32);
  EXPECT_FALSE(IsFloating);
  std::uint32_t Width = 0, Height = 0;
  ASSERT_TRUE(Gui->GetSize(Plugin, &Width, &Height));
  EXPECT_EQ(Width, 338u);
  EXPECT_EQ(Height, 310u);
  HWND Editor = this->Editor();
  EXPECT_TRUE(GetWindowLongW(Editor, GWL_STYLE) & WS_CHILD);
  RECT Client{};
  GetClientRect(Editor, &Client);
  EXPECT_EQ(Client.right - Client.left, 338);
  EXPECT_EQ(Client.bottom - Client.top, 310);
  ASSERT_EQ(Host->Timers().size(), 1u);
  EXPECT_EQ(Host->Timers().begin()->second, 15u);
  Gui->Destroy(Plugin);
  EXPECT_TRUE(Host->Timers().empty());
  EXPECT_FALSE(IsWindow(Editor));
}

// With neither timers nor descriptors from the host, the thread's message loop idles the editor: the dial
// follows a value the host sets.
TEST_F(OmbrelClapWin32Editor, WithoutHostTimersTheMessageLoopIdlesIt) {
  ASSERT_TRUE(Open(TClapTestHost::TIdleService::Neither));
  EXPECT_TRUE(Host->Timers().empty());
  ASSERT_TRUE(PumpUntil([&] { return Painted(Pixels(Editor(), kDialRatio)); }));
  const std::vector<std::uint32_t> Before = Pixels(Editor(), kDialRatio);
  SetParam(kRatio, 100);
  EXPECT_TRUE(PumpUntil([&] { return Pixels(Editor(), kDialRatio) != Before; })) << "the dial turns to 1:100";
  Gui->Destroy(Plugin);
  EXPECT_FALSE(IsWindow(Editor()));
}

}  // namespace
