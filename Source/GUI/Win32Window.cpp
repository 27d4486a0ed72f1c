#include "GUI/Win32Window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"OmbrelNativeWindow";
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleInterval = 30;  // ms

// The window class lives while any of our windows does: a class left behind
// when the library unloads would point at code that is gone, and the next load
// could not register its own.
int LiveWindows = 0;

HINSTANCE OurModule() {
  HMODULE Module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OurModule), &Module);
  return Module;
}

TShiftState ShiftFromKeys(WPARAM Keys) {
  TShiftState S = 0;
  if (Keys & MK_SHIFT) S |= ssShift;
  if (Keys & MK_CONTROL) S |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) S |= ssAlt;
  if (Keys & MK_LBUTTON) S |= ssLeft;
  if (Keys & MK_MBUTTON) S |= ssMiddle;
  if (Keys & MK_RBUTTON) S |= ssRight;
  return S;
}

TShiftState ShiftFromKeyboard() {
  WPARAM Keys = 0;
  if (GetKeyState(VK_SHIFT) < 0) Keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) Keys |= MK_CONTROL;
  if (GetKeyState(VK_LBUTTON) < 0) Keys |= MK_LBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) Keys |= MK_MBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) Keys |= MK_RBUTTON;
  return ShiftFromKeys(Keys);
}

TPoint PointOf(LPARAM L) { return {GET_X_LPARAM(L), GET_Y_LPARAM(L)}; }

}  // namespace

std::unique_ptr<TNativeWindow> CreateNativeChildWindow(TNativeWindowClient& Client, std::uintptr_t Parent,
                                                       const TRect& Bounds) {
  return std::make_unique<TWin32Window>(Client, reinterpret_cast<HWND>(Parent), Bounds, false);
}

TWin32Window::TWin32Window(TNativeWindowClient& AClient, HWND Parent, const TRect& Bounds, bool Popup)
    : FClient(AClient), FPopup(Popup) {
  if (!Popup && !IsWindow(Parent)) throw EGraphicError("Cannot create a window inside the parent window");
  HINSTANCE Module = OurModule();
  if (LiveWindows == 0) {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    // No CS_DBLCLKS: a double click arrives as a second press, as the controls expect.
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = Module;
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.lpszClassName = kClassName;
    // Our painting covers every pixel: no background brush, so nothing flashes.
    if (!RegisterClassExW(&Class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw EGraphicError("Cannot register the window class");
  }
  ++LiveWindows;
  const DWORD Style = Popup ? WS_POPUP : WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  const DWORD ExStyle = Popup ? WS_EX_TOPMOST | WS_EX_TOOLWINDOW : 0;
  HWND Owner = Popup ? (Parent ? GetAncestor(Parent, GA_ROOT) : nullptr) : Parent;
  FWindow = CreateWindowExW(ExStyle, kClassName, L"", Style, Bounds.Left, Bounds.Top, std::max(1, Bounds.Width),
                            std::max(1, Bounds.Height), Owner, nullptr, Module, this);
  if (!FWindow) {
    if (--LiveWindows == 0) UnregisterClassW(kClassName, Module);
    throw EGraphicError("Cannot create a window inside the parent window");
  }
  if (!Popup) SetTimer(FWindow, kIdleTimer, kIdleInterval, nullptr);
}

TWin32Window::~TWin32Window() {
  if (FWindow) {
    // The window may already be gone with its parent; then only our record of it is.
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    if (FPopup && GetCapture() == FWindow) ReleaseCapture();
    DestroyWindow(FWindow);
  }
  if (--LiveWindows == 0) UnregisterClassW(kClassName, OurModule());
}

void TWin32Window::SetBounds(const TRect& Bounds) {
  SetWindowPos(FWindow, nullptr, Bounds.Left, Bounds.Top, std::max(1, Bounds.Width), std::max(1, Bounds.Height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::Show() {
  if (!FPopup) {
    ShowWindow(FWindow, SW_SHOWNA);
    return;
  }
  // The pop-up takes the keyboard and the mouse, so that a key or a click
  // anywhere else reaches the menu (and closes it or picks an item).
  ShowWindow(FWindow, SW_SHOW);
  SetFocus(FWindow);
  SetCapture(FWindow);
}

void TWin32Window::Present(const TPixelMap& Image, const TRect& Area) {
  TRect R = Intersect(Area, Image.Bounds());
  if (R.IsEmpty() || !FWindow) return;
  // Our pixels are 32-bit B, G, R, A in memory, which is a top-down 32-bit DIB.
  std::vector<TColor> Rows(static_cast<std::size_t>(R.Width) * R.Height);
  for (int Y = 0; Y < R.Height; ++Y)
    std::memcpy(Rows.data() + static_cast<std::size_t>(Y) * R.Width, Image.ScanLine(R.Top + Y) + R.Left,
                R.Width * sizeof(TColor));
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof Info.bmiHeader;
  Info.bmiHeader.biWidth = R.Width;
  Info.bmiHeader.biHeight = -R.Height;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 32;
  Info.bmiHeader.biCompression = BI_RGB;
  HDC DC = FPaintDC ? FPaintDC : GetDC(FWindow);
  if (!DC) return;
  StretchDIBits(DC, R.Left, R.Top, R.Width, R.Height, 0, 0, R.Width, R.Height, Rows.data(), &Info, DIB_RGB_COLORS,
                SRCCOPY);
  if (DC != FPaintDC) ReleaseDC(FWindow, DC);
}

TPoint TWin32Window::ClientToScreen(TPoint P) const {
  POINT S{P.X, P.Y};
  ::ClientToScreen(FWindow, &S);
  return {S.x, S.y};
}

std::unique_ptr<TNativeWindow> TWin32Window::CreatePopup(TNativeWindowClient& Client, const TRect& ScreenArea) {
  return std::make_unique<TWin32Window>(Client, FWindow, ScreenArea, true);
}

LRESULT CALLBACK TWin32Window::WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
  if (Message == WM_NCCREATE) {
    // The first message: from here on the window knows its object, and the object its window.
    auto* Self = static_cast<TWin32Window*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
    Self->FWindow = Window;
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
  }
  auto* Self = reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
  if (!Self) return DefWindowProcW(Window, Message, W, L);
  if (Message == WM_NCDESTROY) {
    // Destroyed with the host's window before the editor closed.
    SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
    Self->FWindow = nullptr;
    return DefWindowProcW(Window, Message, W, L);
  }
  return Self->Dispatch(Message, W, L);
}

LRESULT TWin32Window::Dispatch(UINT Message, WPARAM W, LPARAM L) {
  switch (Message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT Paint;
      FPaintDC = BeginPaint(FWindow, &Paint);
      const RECT& U = Paint.rcPaint;
      if (FPaintDC && U.right > U.left && U.bottom > U.top)
        FClient.NativeExpose({U.left, U.top, U.right - U.left, U.bottom - U.top});
      EndPaint(FWindow, &Paint);
      FPaintDC = nullptr;
      return 0;
    }
    case WM_TIMER:
      if (W != kIdleTimer) break;
      // A handler that pumps messages must not run the idle inside itself.
      if (!FInIdle) {
        FInIdle = true;
        FClient.NativeIdle();
        FInIdle = false;
      }
      return 0;
    case WM_LBUTTONDOWN: DispatchButton(TMouseButton::Left, true, W, L); return 0;
    case WM_LBUTTONUP: DispatchButton(TMouseButton::Left, false, W, L); return 0;
    case WM_RBUTTONDOWN: DispatchButton(TMouseButton::Right, true, W, L); return 0;
    case WM_RBUTTONUP: DispatchButton(TMouseButton::Right, false, W, L); return 0;
    case WM_MBUTTONDOWN: DispatchButton(TMouseButton::Middle, true, W, L); return 0;
    case WM_MBUTTONUP: DispatchButton(TMouseButton::Middle, false, W, L); return 0;
    case WM_MOUSEMOVE: FClient.NativeMouseMove(ShiftFromKeys(W), PointOf(L)); return 0;
    case WM_MOUSEWHEEL: {
      // Wheel positions are on the screen; high-resolution wheels send parts of a notch.
      POINT P{GET_X_LPARAM(L), GET_Y_LPARAM(L)};
      ScreenToClient(FWindow, &P);
      FWheelRest += GET_WHEEL_DELTA_WPARAM(W);
      const int Notches = FWheelRest / WHEEL_DELTA;
      FWheelRest -= Notches * WHEEL_DELTA;
      if (Notches) FClient.NativeMouseWheel(ShiftFromKeys(GET_KEYSTATE_WPARAM(W)), Notches, {P.x, P.y});
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: FClient.NativeKeyDown(static_cast<int>(W), ShiftFromKeyboard()); return 0;
    case WM_SYSKEYDOWN:
      // Alt combinations reach the controls and still work as the system's keys.
      FClient.NativeKeyDown(static_cast<int>(W), ShiftFromKeyboard());
      break;
    case WM_CAPTURECHANGED:
      // A drag whose capture another window took will see no release.
      if (!FPopup && reinterpret_cast<HWND>(L) != FWindow) FClient.NativeCaptureLost();
      [[fallthrough]];
    case WM_CANCELMODE:
    case WM_ACTIVATE:
      // A pop-up that loses the input to another window closes as on Escape.
      if (FPopup && (Message != WM_ACTIVATE || LOWORD(W) == WA_INACTIVE) &&
          (Message != WM_CAPTURECHANGED || reinterpret_cast<HWND>(L) != FWindow) && IsWindowVisible(FWindow))
        FClient.NativeKeyDown(VirtualKey::Escape, 0);
      break;
  }
  return DefWindowProcW(FWindow, Message, W, L);
}

void TWin32Window::DispatchButton(TMouseButton Button, bool Press, WPARAM W, LPARAM L) {
  const TShiftState Shift = ShiftFromKeys(W);
  const TPoint P = PointOf(L);
  if (Press) {
    // Drags go on outside the window until the last button is up.
    if (!FPopup) SetCapture(FWindow);
    FClient.NativeMouseDown(Button, Shift, P);
    return;
  }
  // The release first: letting the capture go reports its loss, which must find the drag over.
  FClient.NativeMouseUp(Button, Shift, P);
  if (!FPopup && !(W & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == FWindow) ReleaseCapture();
}
