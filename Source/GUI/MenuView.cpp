#include "GUI/MenuView.h"

#include <algorithm>

#include "GUI/Rasterizer.h"

namespace {
constexpr int ItemHeight = 20;
constexpr int Gutter = 22;  // room for the check mark left of the captions
constexpr int RightPad = 14;
constexpr TColor Back = MakeColor(0x26, 0x26, 0x26);
constexpr TColor Frame = MakeColor(0x60, 0x60, 0x60);
constexpr TColor HotBack = MakeColor(0x4A, 0x4A, 0x4A);
constexpr TColor Ink = MakeColor(0xE2, 0xE2, 0xE2);
constexpr TColor GrayInk = MakeColor(0x80, 0x80, 0x80);
}  // namespace

TMenuView::TMenuView(TPopupMenu& AMenu) : FMenu(AMenu), FFont{"Tahoma", 11, Ink} {
  int TextWidth = 40;
  for (TMenuItem* Item : FMenu.Items()) TextWidth = std::max(TextWidth, MeasureText(FFont, Item->Text()).Width);
  FImage.SetSize(Gutter + TextWidth + RightPad, 2 + ItemHeight * static_cast<int>(FMenu.Items().size()));
  FImage.Fill(Frame);
  for (int I = 0; I < static_cast<int>(FMenu.Items().size()); ++I) PaintItem(I);
}

TRect TMenuView::ItemArea(int Index) const { return {1, 1 + Index * ItemHeight, Width() - 2, ItemHeight}; }

int TMenuView::ItemAt(TPoint P) const {
  for (int I = 0; I < static_cast<int>(FMenu.Items().size()); ++I)
    if (ItemArea(I).Contains(P)) return I;
  return -1;
}

void TMenuView::PaintItem(int Index) {
  const TMenuItem& Item = *FMenu.Items()[Index];
  TRect Area = ItemArea(Index);
  TCanvas Canvas = TCanvas(FImage).Sub(Area);
  Canvas.FillRect(Canvas.ClipRect(), Index == FHot ? HotBack : Back);
  TFont Font = FFont;
  Font.Color = Item.Enabled() ? Ink : GrayInk;
  double MidY = ItemHeight / 2.0;
  if (Item.Checked()) {
    TPath Mark;
    if (Item.RadioItem())
      Mark.AddEllipse(Gutter / 2.0, MidY, 3, 3);
    else
      Mark.AddLine({6, MidY}, {9.5, MidY + 3.5}, 1.8, true).AddLine({9.5, MidY + 3.5}, {15, MidY - 4}, 1.8, true);
    Canvas.FillPath(Mark, Font.Color);
  }
  TRect TextArea{Gutter, 0, Area.Width - Gutter, ItemHeight};
  DrawText(Canvas, TextArea, Font, Item.Text(), TAlignment::Left, TTextLayout::Center);
  if (int P = Item.AccessKeyPosition(); P >= 0) {
    std::string Text = Item.Text();
    int X0 = Gutter + MeasureText(Font, Text.substr(0, P)).Width;
    int X1 = Gutter + MeasureText(Font, Text.substr(0, P + 1)).Width;
    int Baseline = (ItemHeight + MeasureText(Font, Text).Height) / 2 - 2;
    Canvas.FillRect({X0, Baseline, X1 - X0, 1}, Font.Color);
  }
  if (FWindow) FWindow->Present(FImage, Area);
}

void TMenuView::SetHot(int Index) {
  if (Index == FHot) return;
  int Old = FHot;
  FHot = Index;
  if (Old >= 0) PaintItem(Old);
  if (FHot >= 0) PaintItem(FHot);
}

void TMenuView::MoveHot(int Step) {
  int N = static_cast<int>(FMenu.Items().size());
  int I = FHot < 0 ? (Step > 0 ? -1 : N) : FHot;
  for (int K = 0; K < N; ++K) {
    I = (I + Step + N) % N;
    if (FMenu.Items()[I]->Enabled()) return SetHot(I);
  }
}

void TMenuView::Choose(int Index) {
  if (Index < 0 || !FMenu.Items()[Index]->Enabled()) return;
  FChosen = FMenu.Items()[Index];
  FClosed = true;
}

void TMenuView::NativeExpose(const TRect& Area) {
  if (FWindow) FWindow->Present(FImage, Area);
}

void TMenuView::NativeMouseDown(TMouseButton, TShiftState, TPoint P) {
  if (!FImage.Bounds().Contains(P)) FClosed = true;
}

void TMenuView::NativeMouseMove(TShiftState, TPoint P) { SetHot(ItemAt(P)); }

void TMenuView::NativeMouseUp(TMouseButton, TShiftState, TPoint P) { Choose(ItemAt(P)); }

void TMenuView::NativeKeyDown(int Key, TShiftState) {
  switch (Key) {
    case VirtualKey::Escape: FClosed = true; return;
    case VirtualKey::Up: return MoveHot(-1);
    case VirtualKey::Down: return MoveHot(1);
    case VirtualKey::Return:
    case VirtualKey::Space: return Choose(FHot);
  }
  for (int I = 0; I < static_cast<int>(FMenu.Items().size()); ++I)
    if (FMenu.Items()[I]->AccessKey() == Key) return Choose(I);
}
