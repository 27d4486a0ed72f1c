// A pop-up menu: items with a caption (the character after '&' is the access
// key), a check mark, radio grouping and a click handler. Opening and showing
// it is the form's business (TMenuView, TForm::Popup).
#pragma once

#include <string>
#include <vector>

#include "Core/Component.h"
#include "Core/Event.h"

class TMenuItem : public TComponent {
 public:
  TMenuItem(TComponent* AOwner, std::string ACaption);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string Value) { FCaption = std::move(Value); }
  // The caption without the '&' markers ("&&" stands for one '&').
  std::string Text() const;
  // The access key as an upper-case character, 0 when the caption has none.
  char AccessKey() const;
  // Position in Text() of the access key's character, -1 when there is none.
  int AccessKeyPosition() const;

  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the other radio items of its menu.
  void SetChecked(bool Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value) { FRadioItem = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }

  TNotifyEvent OnClick;
  void Click();

 private:
  friend class TPopupMenu;
  class TPopupMenu* FMenu = nullptr;
  std::string FCaption;
  bool FChecked = false;
  bool FRadioItem = false;
  bool FEnabled = true;
};

class TPopupMenu : public TComponent {
 public:
  using TComponent::TComponent;
  ~TPopupMenu() override;

  // Adds an item owned by the menu.
  TMenuItem* Add(std::string Caption, TNotifyEvent OnClick = {}, bool RadioItem = false);
  const std::vector<TMenuItem*>& Items() const { return FItems; }

  // Runs just before the menu shows, so its handler can set the check marks.
  TNotifyEvent OnPopup;
  void DoPopup();

 private:
  friend class TMenuItem;
  std::vector<TMenuItem*> FItems;
};
