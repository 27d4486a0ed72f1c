#include "GUI/Control.h"

#include <algorithm>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Owned controls go first, while this one can still take them off its child list.
TControl::~TControl() {
  DestroyComponents();
  SetParent(nullptr);
  for (TControl* Child : FControls) Child->FParent = nullptr;
}

void TControl::SetParent(TControl* AParent) {
  if (AParent == FParent) return;
  if (FParent) {
    Invalidate();
    FParent->ControlLeaving(this);
    std::erase(FParent->FControls, this);
  }
  FParent = AParent;
  if (FParent) {
    FParent->FControls.push_back(this);
    Invalidate();
  }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TRect New{ALeft, ATop, AWidth, AHeight};
  if (New == FBounds) return;
  Invalidate();
  FBounds = New;
  Invalidate();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  if (!Value) Invalidate();
  FVisible = Value;
  if (Value) Invalidate();
}

void TControl::SetColor(TColor Value) { Change(FColor, Value); }
void TControl::SetTransparent(bool Value) { Change(FTransparent, Value); }

void TControl::InvalidateArea(const TRect& Area) {
  if (FVisible && FParent) FParent->InvalidateArea(Intersect(Area, ClientRect()).Offset(Left(), Top()));
}

void TControl::ControlLeaving(TControl* Control) {
  if (FParent) FParent->ControlLeaving(Control);
}

void TControl::PaintTree(TCanvas& Canvas) {
  if (!FVisible || Canvas.ClipRect().IsEmpty()) return;
  Paint(Canvas);
  for (TControl* Child : FControls) {
    if (!Child->FVisible) continue;
    TCanvas ChildCanvas = Canvas.Sub(Child->FBounds);
    Child->PaintTree(ChildCanvas);
  }
}

TControl* TControl::ControlAt(TPoint P) {
  if (!FVisible || !FEnabled || !ClientRect().Contains(P)) return nullptr;
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
    if (TControl* Hit = (*It)->ControlAt({P.X - (*It)->Left(), P.Y - (*It)->Top()})) return Hit;
  return this;
}

TPoint TControl::RootOrigin() const {
  TPoint P;
  for (const TControl* C = this; C->FParent; C = C->FParent) P = {P.X + C->Left(), P.Y + C->Top()};
  return P;
}

void TControl::Paint(TCanvas& Canvas) { PaintBackground(Canvas); }

void TControl::PaintBackground(TCanvas& Canvas) {
  if (!FTransparent) Canvas.FillRect(ClientRect(), FColor);
}

void TControl::MouseDown(TMouseButton, TShiftState, TPoint) {}
void TControl::MouseMove(TShiftState, TPoint) {}
void TControl::MouseCaptureLost() {}

void TControl::MouseUp(TMouseButton Button, TShiftState, TPoint P) {
  if (Button == TMouseButton::Left && ClientRect().Contains(P)) Click();
}

bool TControl::MouseWheel(TShiftState, int, TPoint) { return false; }
bool TControl::KeyDown(int, TShiftState) { return false; }

void TControl::Click() {
  if (OnClick) OnClick(this);
}
