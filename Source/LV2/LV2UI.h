// One LV2 UI: the plug-in's editor form over the plug-in's ports. It drives a
// module of the plug-in's class that never processes, opened as an instance's
// module is (so the editor form class and the opening values are the
// plug-in's), and opens that module's editor the way a VST 2.4 host does,
// listening to its edits (the driver's edit listener): in the host's parent
// window when the host gives one, otherwise, between the host's show and hide,
// in a top-level window of its own (TLV2TopLevelWindow), which the user may
// also close. The module's value storage holds what the ports say:
//  - a control port's event stores its value as the parameter's real value
//    (clamped, a non-finite one refused); the framework shows the change on
//    the form at the next idle, and nothing goes back to the host;
//  - a gesture stores a value and announces it (amAutomate): the stored real
//    value goes to the control port through the host's write function;
//  - a gesture's begin and end (amBeginEdit, amEndEdit) grab and release the
//    control port through the host's touch feature, when it offers one;
//  - a meter port's event gives the module's read-out the level the form's
//    meter timer shows.
// LV2 hosts make every UI call on their UI thread; so the editor's thread rule holds.
#pragma once

#include <cstdint>
#include <memory>

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include "LV2TopLevelWindow.h"
#include "VST/ModuleDriver.h"

class TLV2UI final : private TModuleEditListener {
 public:
  // Raises when the editor cannot show in the host's parent window. Without
  // one the UI shows nothing until Show.
  TLV2UI(LV2UI_Write_Function Write, LV2UI_Controller Controller, const LV2_Feature* const* Features);
  // Closes the editor (ending a gesture it cuts short), its windows and their X connections, then the module.
  ~TLV2UI();
  TLV2UI(const TLV2UI&) = delete;
  TLV2UI& operator=(const TLV2UI&) = delete;

  // The editor's X window, a child of the host's parent window; none without one.
  LV2UI_Widget Widget() const { return reinterpret_cast<LV2UI_Widget>(FWidget); }
  // A port's value in the float protocol; any other event is ignored.
  void PortEvent(std::uint32_t Port, std::uint32_t BufferSize, std::uint32_t Format, const void* Buffer);
  // Without a parent window: opens the editor in a window of its own, unless
  // it shows already; raises when it cannot. In the host's window it shows already.
  void Show();
  // Closes the editor's own window and the editor (ending a gesture it cuts short); nothing in the host's window.
  void Hide();
  // One tick of the editor: the parameter changes, the X events, the timers,
  // the repaint. True once the user has closed the editor's own window (which
  // then closes, as Hide does), until it is shown again.
  bool Idle();

 private:
  // The editor's gestures, to the ports.
  void BeginEdit(int Parameter) override { TouchControl(Parameter, true); }
  void Automate(int Parameter) override;
  void EndEdit(int Parameter) override { TouchControl(Parameter, false); }
  void TouchControl(int Parameter, bool Grabbed);
  void ShowControl(std::uint32_t Port, float Value);
  void ShowMeter(std::uint32_t Meter, float Value);
  // Opens the editor in Parent and gives its window; raises, the editor closed, when it cannot show there.
  std::uintptr_t OpenEditorIn(void* Parent);

  TModuleDriver FDriver;
  LV2UI_Write_Function FWrite;
  LV2UI_Controller FController;
  const LV2UI_Touch* FTouch;
  std::uintptr_t FWidget = 0;
  // The host's window, or null: then the editor shows in a window of its own while the host shows the UI.
  void* const FParent;
  std::unique_ptr<TLV2TopLevelWindow> FOwnWindow;
  bool FClosedByUser = false;
};
