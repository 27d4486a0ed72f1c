#include "GUI/PopupMenu.h"

#include <algorithm>
#include <cctype>

TMenuItem::TMenuItem(TComponent* AOwner, std::string ACaption) : TComponent(AOwner), FCaption(std::move(ACaption)) {}

std::string TMenuItem::Text() const {
  std::string Result;
  for (std::size_t I = 0; I < FCaption.size(); ++I) {
    if (FCaption[I] == '&' && I + 1 < FCaption.size()) ++I;
    Result += FCaption[I];
  }
  return Result;
}

int TMenuItem::AccessKeyPosition() const {
  int Position = 0;
  for (std::size_t I = 0; I < FCaption.size(); ++I, ++Position) {
    if (FCaption[I] != '&' || I + 1 >= FCaption.size()) continue;
    if (FCaption[++I] != '&') return Position;
  }
  return -1;
}

char TMenuItem::AccessKey() const {
  int P = AccessKeyPosition();
  return P < 0 ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(Text()[P])));
}

void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  if (!Value || !FRadioItem || !FMenu) return;
  for (TMenuItem* Other : FMenu->FItems)
    if (Other != this && Other->FRadioItem) Other->FChecked = false;
}

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

TPopupMenu::~TPopupMenu() {
  for (TMenuItem* Item : FItems) Item->FMenu = nullptr;
}

TMenuItem* TPopupMenu::Add(std::string Caption, TNotifyEvent OnClick, bool RadioItem) {
  auto* Item = new TMenuItem(this, std::move(Caption));
  Item->FMenu = this;
  Item->OnClick = OnClick;
  Item->FRadioItem = RadioItem;
  FItems.push_back(Item);
  return Item;
}

void TPopupMenu::DoPopup() {
  if (OnPopup) OnPopup(this);
}
