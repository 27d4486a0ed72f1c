#include "GUI/Form.h"

#include <chrono>
#include <utility>

#include "GUI/PopupMenu.h"

TForm::TForm(TComponent* AOwner) : TControl(AOwner) {
  SetTransparent(false);
  SetColor(MakeColor(0x40, 0x40, 0x40));
}

// The controls and timers go while the form's lists still exist.
TForm::~TForm() {
  FFocused = FCaptured = nullptr;
  DestroyComponents();
  FMenuWindow.reset();
  FMenu.reset();
}

void TForm::SetClientSize(int AWidth, int AHeight) {
  SetBounds(Left(), Top(), AWidth, AHeight);
  FImage.SetSize(AWidth, AHeight);
  FInvalid.assign(1, ClientRect());
  if (FWindow) FWindow->SetBounds({0, 0, AWidth, AHeight});
  if (OnResize) OnResize(this);
}

void TForm::ShowInParent(std::uintptr_t Parent) {
  AttachWindow(CreateNativeChildWindow(*this, Parent, {0, 0, Width(), Height()}));
  FWindow->Show();
  if (OnShow) OnShow(this);
  SetClientSize(Width(), Height());
}

void TForm::AttachWindow(std::unique_ptr<TNativeWindow> Window) { FWindow = std::move(Window); }

void TForm::Idle() {
  if (FWindow) FWindow->ProcessEvents();
  CloseMenuIfDone();
  using namespace std::chrono;
  FTimers.Tick(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  Repaint();
}

void TForm::InvalidateArea(const TRect& Area) {
  TRect R = Intersect(Area, ClientRect());
  if (R.IsEmpty()) return;
  // Overlapping areas merge, so every pixel is painted once per repaint.
  for (std::size_t I = 0; I < FInvalid.size();) {
    if (Intersect(FInvalid[I], R.Inflate(1)).IsEmpty()) {
      ++I;
      continue;
    }
    R = Union(R, FInvalid[I]);
    FInvalid.erase(FInvalid.begin() + I);
    I = 0;
  }
  FInvalid.push_back(R);
}

void TForm::Repaint() {
  std::vector<TRect> Areas;
  Areas.swap(FInvalid);
  for (const TRect& Area : Areas) {
    TCanvas Canvas = TCanvas(FImage).Clipped(Area);
    PaintTree(Canvas);
    if (FWindow) FWindow->Present(FImage, Area);
  }
}

void TForm::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  if (!OnPaint) return;
  FCanvas = &Canvas;
  OnPaint(this);
  FCanvas = nullptr;
}

void TForm::SetFocusedControl(TControl* Control) {
  if (Control == FFocused) return;
  TControl* Old = FFocused;
  FFocused = Control;
  if (Old) Old->Invalidate();
  if (FFocused) FFocused->Invalidate();
}

void TForm::Popup(TPopupMenu& Menu, TPoint P) {
  Menu.DoPopup();
  FMenuWindow.reset();
  FMenu = std::make_unique<TMenuView>(Menu);
  if (!FWindow) return;
  TPoint S = FWindow->ClientToScreen(P);
  FMenuWindow = FWindow->CreatePopup(*FMenu, {S.X, S.Y, FMenu->Width(), FMenu->Height()});
  FMenu->SetWindow(FMenuWindow.get());
  FMenuWindow->Show();
}

void TForm::CloseMenuIfDone() {
  if (!FMenu || !FMenu->Closed()) return;
  TMenuItem* Chosen = FMenu->Chosen();
  FMenuWindow.reset();
  FMenu.reset();
  if (Chosen) Chosen->Click();
}

// A control leaving the tree takes its focus and mouse capture with it.
void TForm::ControlLeaving(TControl* Control) {
  auto Within = [Control](const TControl* C) {
    for (; C; C = C->Parent())
      if (C == Control) return true;
    return false;
  };
  if (Within(FFocused)) FFocused = nullptr;
  if (Within(FCaptured)) NativeCaptureLost();
}

void TForm::NativeCaptureLost() {
  if (TControl* Captured = std::exchange(FCaptured, nullptr)) Captured->MouseCaptureLost();
}

TPoint TForm::ToLocal(const TControl& Control, TPoint P) {
  TPoint O = Control.RootOrigin();
  return {P.X - O.X, P.Y - O.Y};
}

void TForm::NativeExpose(const TRect& Area) {
  if (FWindow) FWindow->Present(FImage, Area);
}

void TForm::NativeMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  TControl* Target = FCaptured ? FCaptured : ControlAt(P);
  if (!Target) return;
  if (!FCaptured) FCaptureButton = Button;
  FCaptured = Target;
  if (Button == TMouseButton::Left && Target->CanFocus()) SetFocusedControl(Target);
  Target->MouseDown(Button, Shift, ToLocal(*Target, P));
}

void TForm::NativeMouseMove(TShiftState Shift, TPoint P) {
  if (TControl* Target = FCaptured ? FCaptured : ControlAt(P)) Target->MouseMove(Shift, ToLocal(*Target, P));
}

void TForm::NativeMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  TControl* Target = FCaptured ? FCaptured : ControlAt(P);
  if (Button == FCaptureButton) FCaptured = nullptr;
  if (!Target) return;
  Target->MouseUp(Button, Shift, ToLocal(*Target, P));
  if (Button != TMouseButton::Right || !Target->ClientRect().Contains(ToLocal(*Target, P))) return;
  for (TControl* C = Target; C; C = C->Parent())
    if (C->PopupMenu()) return Popup(*C->PopupMenu(), P);
}

void TForm::NativeMouseWheel(TShiftState Shift, int Notches, TPoint P) {
  for (TControl* C = ControlAt(P); C; C = C->Parent())
    if (C->MouseWheel(Shift, Notches, ToLocal(*C, P))) return;
}

void TForm::NativeKeyDown(int Key, TShiftState Shift) {
  if (FFocused && FFocused->Visible() && FFocused->Enabled()) FFocused->KeyDown(Key, Shift);
}
