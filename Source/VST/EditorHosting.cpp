// Editor hosting: the form named by the editor form class, created at
// effEditOpen as a child of the host's window, sized for effEditGetRect,
// pumped and told of parameter changes at effEditIdle, given the host's keys,
// and freed at effEditClose; and the editor's gestures announced to the host.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "VST/CustomVSTModule.h"
#include "Core/Rounding.h"
#include "VST/HostArguments.h"
#include "VST/ThreadCheck.h"

namespace {

constexpr std::int16_t kDefaultEditorWidth = 64;
constexpr std::int16_t kDefaultEditorHeight = 32;
constexpr std::uint8_t kShiftModifier = 1;
constexpr std::uint8_t kAlternateModifier = 2;
// Second parameters of the key messages: a key with a virtual-key byte, and a system key.
constexpr long kPlainKeyParameter = 256;
constexpr long kSystemKeyParameter = 8192;

// Windows virtual-key codes by VST virtual key. Page up and down step like the
// arrows, enter is return, and the numeric pad types the main digits.
constexpr std::array<std::uint8_t, 58> kVirtualKeys = {
    0,   8,   9,   12,  13,  19,  27,  32,  34,  35,  36,  37,  38,  39,  40,  38,  40,  41,  42,  13,
    44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 144, 145, 16,  17,  18,  93};

std::int16_t AtLeast(std::int16_t Value, int Size) {
  return static_cast<std::int16_t>(std::clamp<int>(std::max<int>(Value, Size), INT16_MIN, INT16_MAX));
}

// With Alt held the key travels as a system key, as the window system reports Alt combinations.
void SendKeyMessages(TVSTEditorForm& Form, TVstInt32 Key, const TVstKeyCode& keyCode, bool KeyDown) {
  const long Plain = keyCode.VirtualKey != 0 ? kPlainKeyParameter : 0;
  const bool System = (keyCode.Modifier & kAlternateModifier) != 0;
  const long Parameter = System ? kSystemKeyParameter : Plain;
  if (!KeyDown) {
    Form.SendKeyMessage(System ? TEditorKeyMessage::SysKeyUp : TEditorKeyMessage::KeyUp, Key, Parameter);
    return;
  }
  Form.SendKeyMessage(System ? TEditorKeyMessage::SysKeyDown : TEditorKeyMessage::KeyDown, Key, Parameter);
  Form.SendKeyMessage(TEditorKeyMessage::Char, Key, Plain);
}

// Debug and test builds (OMBREL_CHECK_THREADS) report an editor entry that
// comes on another thread than the one that opened the editor; release builds
// compile none of the check.
#ifdef OMBREL_CHECK_THREADS
constexpr bool kCheckEditorThread = true;
#else
constexpr bool kCheckEditorThread = false;
#endif

void CheckEditorThread(const TCustomVSTModule* Module, TDispatcherOpcode Entry) {
  if constexpr (kCheckEditorThread) EditorThreadCheck().Check(Module, Entry);
}

void EditorOpened(const TCustomVSTModule* Module) {
  if constexpr (kCheckEditorThread) EditorThreadCheck().Opened(Module);
}

void EditorClosed(const TCustomVSTModule* Module) {
  if constexpr (kCheckEditorThread) EditorThreadCheck().Closed(Module);
}

}  // namespace

// Before the editor opens, the host sees the size its form class gives it, so
// that a host sizing its window from this answer makes room for the editor.
TVstIntPtr TCustomVSTModule::HostCallEditGetRect(TVstInt32, TVstIntPtr, void* Ptr, float) {
  CheckEditorThread(this, effEditGetRect);
  if (!Ptr) return 0;
  *static_cast<ERect**>(Ptr) = &FEditorRect;
  FEditorRect = ERect{};
  if (OnEditGetSize)
    OnEditGetSize(this, FEditorRect.Right, FEditorRect.Bottom);
  else
    FEditorRect = ERect{0, 0, kDefaultEditorHeight, kDefaultEditorWidth};
  if (!FEditorForm && !FEditorFormClass) return 0;
  const int Width = FEditorForm ? FEditorForm->ClientWidth() : FEditorFormClass.Width;
  const int Height = FEditorForm ? FEditorForm->ClientHeight() : FEditorFormClass.Height;
  FEditorRect.Bottom = AtLeast(FEditorRect.Bottom, Height);
  FEditorRect.Right = AtLeast(FEditorRect.Right, Width);
  return FEditorForm ? 1 : 0;
}

// A second open replaces the form, so that two forms never share the host's windows.
TVstIntPtr TCustomVSTModule::HostCallEditOpen(TVstInt32, TVstIntPtr, void* Ptr, float) {
  if (!HasEditor() || !Ptr) return 0;
  DestroyEditorForm();
  if (FEditorFormClass) FEditorForm = FEditorFormClass.Create(*this);
  if (OnEditOpen) OnEditOpen(this, FEditorForm, Ptr);
  if (!FEditorForm) return 0;
  EditorOpened(this);
  try {
    FEditorForm->EmbedInParent(Ptr);
  } catch (...) {
    // The form stays open even where the window system refused it; the host was given one.
  }
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallEditClose(TVstInt32, TVstIntPtr, void*, float) {
  CheckEditorThread(this, effEditClose);
  if (!HasEditor()) return 0;
  bool DestroyForm = true;
  if (OnEditClose) OnEditClose(this, DestroyForm);
  if (DestroyForm) DestroyEditorForm();
  return 0;
}

// A gesture the form leaves unfinished (the editor closed mid-drag) ends with the form.
void TCustomVSTModule::DestroyEditorForm() {
  delete std::exchange(FEditorForm, nullptr);
  EditorClosed(this);
  FParameterEdits.CloseAll([this](int Index) { EndEdit(Index); });
}

void TCustomVSTModule::BeginParameterEdit(int Index) {
  if (FParameterEdits.Open(Index)) BeginEdit(Index);
}

void TCustomVSTModule::EndParameterEdit(int Index) {
  if (FParameterEdits.Close(Index)) EndEdit(Index);
}

// The request is taken before the idle event runs, so one made meanwhile waits
// for the next tick. Then the form hears of the parameters changed since the
// last tick, and pumps its window and its timers, on every tick.
TVstIntPtr TCustomVSTModule::HostCallEditIdle(TVstInt32, TVstIntPtr, void*, float) {
  CheckEditorThread(this, effEditIdle);
  if (!HasEditor() || !FEditorForm) return 0;
  if (FEditorNeedUpdate.exchange(false, std::memory_order_acq_rel) && OnEditIdle) OnEditIdle(this);
  DeliverParameterChanges();
  if (FEditorForm) FEditorForm->Idle();
  return 0;
}

// Handlers on other threads only mark a change; here, on the editor's thread, the form is told.
void TCustomVSTModule::DeliverParameterChanges() {
  if (!FEditorForm) return;
  FChangedParameters.Take([this](int Index) {
    if (FEditorForm) FEditorForm->ParameterChanged(Index);
  });
}

TVstIntPtr TCustomVSTModule::HostCallEditTop(TVstInt32, TVstIntPtr, void*, float) {
  CheckEditorThread(this, effEditTop);
  if (OnEditTop) OnEditTop(this);
  return 0;
}

TVstIntPtr TCustomVSTModule::HostCallEditSleep(TVstInt32, TVstIntPtr, void*, float) {
  CheckEditorThread(this, effEditSleep);
  if (OnEditSleep) OnEditSleep(this);
  return 0;
}

TVstIntPtr TCustomVSTModule::HostCallEditKeyDown(TVstInt32 Index, TVstIntPtr Value, void*, float Opt) {
  CheckEditorThread(this, effEditKeyDown);
  return ForwardKey(Index, Value, Opt, true);
}

TVstIntPtr TCustomVSTModule::HostCallEditKeyUp(TVstInt32 Index, TVstIntPtr Value, void*, float Opt) {
  CheckEditorThread(this, effEditKeyUp);
  return ForwardKey(Index, Value, Opt, false);
}

// -1 leaves the key to the host, 1 says the editor used it, 0 that there is no editor.
TVstIntPtr TCustomVSTModule::ForwardKey(TVstInt32 Index, TVstIntPtr Value, float Opt, bool KeyDown) {
  if (!FKeysRequired) return -1;
  TVstKeyCode keyCode{Index, static_cast<std::uint8_t>(Value & 0xFF),
                      static_cast<std::uint8_t>(RoundToInt32(static_cast<double>(Opt)) & 0xFF)};
  if (!FEditorForm) return 0;
  try {
    const TVstInt32 Key = KeyCodeToVirtualKey(keyCode);
    SendKeyMessages(*FEditorForm, Key, keyCode, KeyDown);
    const TVSTKeyEvent& Event = KeyDown ? OnEditorKeyDown : OnEditorKeyUp;
    if (Event) Event(this, keyCode);
    return OnCheckKey && OnCheckKey(this, static_cast<char>(Key)) ? 1 : -1;
  } catch (...) {
    return -1;
  }
}

// Shift makes a lowercase letter its capital; other characters pass as they are.
TVstInt32 TCustomVSTModule::KeyCodeToVirtualKey(const TVstKeyCode& keyCode) {
  const TVstInt32 Character = keyCode.Character;
  if (Character != 0) {
    const bool Capital = (keyCode.Modifier & kShiftModifier) != 0 && Character >= 'a' && Character <= 'z';
    return Capital ? Character - ('a' - 'A') : Character;
  }
  return keyCode.VirtualKey < kVirtualKeys.size() ? kVirtualKeys[keyCode.VirtualKey] : 0;
}

TVstIntPtr TCustomVSTModule::HostCallSetEditKnobMode(TVstInt32, TVstIntPtr Value, void*, float) {
  CheckEditorThread(this, effSetEditKnobMode);
  if (!OnEditorKnobMode) return 0;
  OnEditorKnobMode(this, Low32(Value));
  return 1;
}

// The form goes after the destroy handler has run, also when that handler raises.
void TCustomVSTModule::BeforeDestruction() {
  try {
    TBasicVSTModule::BeforeDestruction();
  } catch (...) {
    DestroyEditorForm();
    throw;
  }
  DestroyEditorForm();
}
