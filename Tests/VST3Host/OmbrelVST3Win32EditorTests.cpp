// Our plug-in's editor as a VST 3 view on Windows: embedded in a window of the
// test's as a child of the HWND it is given, at its fixed size, idled by a
// timer of the thread's message loop, and a click on its lamp reaching the
// host as begin, perform and end edit.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "VST3Plugin.h"

using namespace Vst3;

namespace {

const TFUID kClassId = TFUID::FromWords(0x4F4D424C, 0x56535433, 0x918D082D, 0x1125ECF1);
constexpr int kLEDX = 85, kLEDY = 151;
constexpr TParamID kOnOff = 0;

LRESULT CALLBACK FrameProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
  return DefWindowProcW(Window, Message, W, L);
}

class OmbrelVST3Win32Editor : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW Class{};
    Class.lpfnWndProc = FrameProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"OmbrelVST3TestFrame";
    RegisterClassW(&Class);
    Frame = CreateWindowExW(0, Class.lpszClassName, L"VST 3 host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr,
                            nullptr, Class.hInstance, nullptr);
    ASSERT_NE(Frame, nullptr);
    ShowWindow(Frame, SW_SHOWNORMAL);
    Plugin = std::make_unique<TVST3Plugin>(Module, kClassId.Bytes, Host);
    View = Plugin->CreateEditorView();
    ASSERT_NE(View, nullptr);
  }
  void TearDown() override {
    if (View) View->Release();
    Plugin.reset();
    if (Frame) DestroyWindow(Frame);
  }

  // The host's message loop for a while, or until Done holds.
  template <class TDone>
  bool PumpUntil(TDone Done) {
    for (int Round = 0; Round < 200; ++Round) {
      MSG Message;
      while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Message);
      if (Done()) return true;
      Sleep(5);
    }
    return false;
  }

  THostContext Host;
  TVST3Module Module{OMBREL_VST3_BUNDLE};
  std::unique_ptr<TVST3Plugin> Plugin;
  IPlugView* View = nullptr;
  HWND Frame = nullptr;
};

TEST_F(OmbrelVST3Win32Editor, EmbedsInTheHostsWindowAndSendsItsEdits) {
  EXPECT_EQ(View->IsPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
  EXPECT_EQ(View->IsPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultFalse);
  ASSERT_EQ(View->Attached(Frame, kPlatformTypeHWND), kResultOk);
  HWND Editor = GetWindow(Frame, GW_CHILD);
  ASSERT_NE(Editor, nullptr);
  RECT Client{};
  GetClientRect(Editor, &Client);
  EXPECT_EQ(Client.right - Client.left, 338);
  EXPECT_EQ(Client.bottom - Client.top, 310);
  SendMessageW(Editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kLEDX, kLEDY));
  SendMessageW(Editor, WM_LBUTTONUP, 0, MAKELPARAM(kLEDX, kLEDY));
  ASSERT_TRUE(PumpUntil([&] { return Host.Handler.Edits().size() >= 3; }));
  using E = TComponentHandler;
  const std::vector<E::TEdit>& Edits = Host.Handler.Edits();
  ASSERT_EQ(Edits.size(), 3u);
  EXPECT_EQ(Edits[0].Kind, E::ekBegin);
  EXPECT_EQ(Edits[1].Kind, E::ekPerform);
  EXPECT_EQ(Edits[1].Value, 1.0);
  EXPECT_EQ(Edits[2].Kind, E::ekEnd);
  EXPECT_EQ(Edits[1].Id, kOnOff);
  ASSERT_EQ(View->Removed(), kResultOk);
  EXPECT_FALSE(IsWindow(Editor));
}

}  // namespace
