// The control base: placement inside a parent, visibility, painting into the
// form's pixel map and the mouse, wheel and keyboard handlers. Controls are
// components (their owner frees them); the parent only places and paints them.
// Coordinates passed to a control are its own: 0, 0 is its top-left corner.
#pragma once

#include <vector>

#include "Core/Component.h"
#include "Core/Event.h"
#include "GUI/Canvas.h"
#include "GUI/Input.h"

class TPopupMenu;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TControl* Parent() const { return FParent; }
  void SetParent(TControl* AParent);
  const std::vector<TControl*>& Controls() const { return FControls; }

  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width; }
  int Height() const { return FBounds.Height; }
  const TRect& BoundsRect() const { return FBounds; }
  TRect ClientRect() const { return {0, 0, FBounds.Width, FBounds.Height}; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // When not transparent the control first fills its area with Color; when
  // transparent whatever lies below shows through.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The menu a right click on the control opens.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

  TNotifyEvent OnClick;

  // Marks the whole control, or Area of it, for repainting at the next idle.
  void Invalidate() { InvalidateArea(ClientRect()); }
  virtual void InvalidateArea(const TRect& Area);
  // Told to the root when Control (with its children) leaves the tree.
  virtual void ControlLeaving(TControl* Control);

  // Paints the control and then its visible children, each clipped to its area.
  void PaintTree(TCanvas& Canvas);
  // The deepest visible, enabled control under P (this one when no child is there); null outside.
  TControl* ControlAt(TPoint P);
  // Position of the control's top-left corner in the coordinates of the root control.
  TPoint RootOrigin() const;

  virtual bool CanFocus() const { return false; }
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, TPoint P);
  virtual void MouseMove(TShiftState Shift, TPoint P);
  // A left-button release over the control, after a press on it, is a click.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, TPoint P);
  // The press on the control will see no release: the mouse capture it began was lost.
  virtual void MouseCaptureLost();
  // Notches: positive away from the user. Answers whether the control used the wheel.
  virtual bool MouseWheel(TShiftState Shift, int Notches, TPoint P);
  virtual bool KeyDown(int Key, TShiftState Shift);
  virtual void Click();

 protected:
  // Draws the control in its own coordinates; the default paints the background only.
  virtual void Paint(TCanvas& Canvas);
  void PaintBackground(TCanvas& Canvas);
  // Stores Value into Field and repaints when they differ.
  template <typename T>
  void Change(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }

 private:
  TControl* FParent = nullptr;
  std::vector<TControl*> FControls;
  TRect FBounds;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clBlack;
  bool FTransparent = true;
  TPopupMenu* FPopupMenu = nullptr;
};
