// The open state of a pop-up menu: its layout, its picture and its response to
// the mouse and the keyboard. The form shows the picture in a native pop-up
// window; the view decides when the menu closes and which item was chosen.
#pragma once

#include "GUI/Font.h"
#include "GUI/NativeWindow.h"
#include "GUI/PopupMenu.h"

class TMenuView : public TNativeWindowClient {
 public:
  explicit TMenuView(TPopupMenu& AMenu);

  int Width() const { return FImage.Width(); }
  int Height() const { return FImage.Height(); }
  const TPixelMap& Image() const { return FImage; }
  int HotIndex() const { return FHot; }
  TRect ItemArea(int Index) const;

  bool Closed() const { return FClosed; }
  // The item chosen before the menu closed, or null.
  TMenuItem* Chosen() const { return FChosen; }
  // The window that shows the picture; repaints go to it.
  void SetWindow(TNativeWindow* Window) { FWindow = Window; }

  void NativeExpose(const TRect& Area) override;
  void NativeMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void NativeMouseMove(TShiftState Shift, TPoint P) override;
  void NativeMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void NativeMouseWheel(TShiftState, int, TPoint) override {}
  void NativeKeyDown(int Key, TShiftState Shift) override;

 private:
  int ItemAt(TPoint P) const;
  void SetHot(int Index);
  void MoveHot(int Step);
  void Choose(int Index);
  void PaintItem(int Index);

  TPopupMenu& FMenu;
  TFont FFont;
  TPixelMap FImage;
  TNativeWindow* FWindow = nullptr;
  int FHot = -1;
  bool FClosed = false;
  TMenuItem* FChosen = nullptr;
};
