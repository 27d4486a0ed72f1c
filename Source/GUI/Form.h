// The root of a control tree: a borderless window that paints its controls
// into one pixel map and shows the parts that changed in its native window.
// Everything runs from Idle(), which the host calls regularly: the native
// events, the timers, an open pop-up menu and the repaint.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "GUI/Control.h"
#include "GUI/MenuView.h"
#include "GUI/NativeWindow.h"
#include "GUI/Timer.h"

class TForm : public TControl, public TNativeWindowClient {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Resizes the form and its picture and runs OnResize.
  void SetClientSize(int AWidth, int AHeight);
  // Embeds the form at 0, 0 in the window system's window Parent, shows it
  // and runs OnShow, then OnResize for the first sizing. Raises EGraphicError.
  void ShowInParent(std::uintptr_t Parent);
  // Uses Window (already made for this form) as its native window; ShowInParent does this.
  void AttachWindow(std::unique_ptr<TNativeWindow> Window);
  TNativeWindow* NativeWindow() const { return FWindow.get(); }

  void Idle();
  TTimerList& Timers() { return FTimers; }
  // Paints every area marked since the last repaint and presents it.
  void Repaint();
  const std::vector<TRect>& InvalidAreas() const { return FInvalid; }
  const TPixelMap& Image() const { return FImage; }
  // The surface of the form's own painting, valid only inside OnPaint.
  TCanvas* Canvas() const { return FCanvas; }

  TControl* FocusedControl() const { return FFocused; }
  void SetFocusedControl(TControl* Control);
  // Opens Menu with its top-left corner at P (form coordinates); it closes on a
  // choice, Escape or a click elsewhere, and the chosen item's OnClick runs after.
  void Popup(TPopupMenu& Menu, TPoint P);
  TMenuView* OpenMenu() const { return FMenu.get(); }

  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;
  TNotifyEvent OnShow;

  void InvalidateArea(const TRect& Area) override;
  void ControlLeaving(TControl* Control) override;

  void NativeExpose(const TRect& Area) override;
  void NativeMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void NativeMouseMove(TShiftState Shift, TPoint P) override;
  void NativeMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void NativeMouseWheel(TShiftState Shift, int Notches, TPoint P) override;
  void NativeKeyDown(int Key, TShiftState Shift) override;
  void NativeCaptureLost() override;
  void NativeIdle() override { Idle(); }

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  static TPoint ToLocal(const TControl& Control, TPoint P);
  void CloseMenuIfDone();

  TPixelMap FImage;
  std::vector<TRect> FInvalid;
  std::unique_ptr<TNativeWindow> FWindow;
  TTimerList FTimers;
  TCanvas* FCanvas = nullptr;
  TControl* FFocused = nullptr;
  // The control a press captured: it receives the mouse until that press's button is up.
  TControl* FCaptured = nullptr;
  TMouseButton FCaptureButton = TMouseButton::Left;
  std::unique_ptr<TMenuView> FMenu;
  std::unique_ptr<TNativeWindow> FMenuWindow;
};
