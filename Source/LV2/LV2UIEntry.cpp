// The library's LV2 UI entry: the editor as an X11 UI of the plug-in, pumped
// through the idle interface, shown and hidden through the show interface by
// hosts that embed no window. Its functions forward to the UI and let no
// exception reach the host.
#include <lv2/ui/ui.h>

#include <cstring>

#include "LV2UI.h"

namespace {

TLV2UI& UIOf(LV2UI_Handle Handle) { return *static_cast<TLV2UI*>(Handle); }

// A UI for another plug-in, or one without a way to reach the ports, is refused.
LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* PluginURI, const char*, LV2UI_Write_Function Write,
                         LV2UI_Controller Controller, LV2UI_Widget* Widget, const LV2_Feature* const* Features) {
  if (!PluginURI || std::strcmp(PluginURI, PluginDescription().PluginURI) != 0 || !Write || !Widget) return nullptr;
  try {
    auto* UI = new TLV2UI(Write, Controller, Features);
    *Widget = UI->Widget();
    return UI;
  } catch (...) {
    return nullptr;
  }
}

void Cleanup(LV2UI_Handle Handle) { delete &UIOf(Handle); }

void PortEvent(LV2UI_Handle Handle, std::uint32_t Port, std::uint32_t BufferSize, std::uint32_t Format,
               const void* Buffer) {
  try {
    UIOf(Handle).PortEvent(Port, BufferSize, Format, Buffer);
  } catch (...) {
  }
}

// Non-zero once the user has closed the UI's own window.
int Idle(LV2UI_Handle Handle) {
  try {
    return UIOf(Handle).Idle() ? 1 : 0;
  } catch (...) {
  }
  return 0;
}

int Show(LV2UI_Handle Handle) {
  try {
    UIOf(Handle).Show();
    return 0;
  } catch (...) {
  }
  return 1;
}

int Hide(LV2UI_Handle Handle) {
  try {
    UIOf(Handle).Hide();
  } catch (...) {
  }
  return 0;
}

constexpr LV2UI_Idle_Interface kIdleInterface = {&Idle};
constexpr LV2UI_Show_Interface kShowInterface = {&Show, &Hide};

const void* ExtensionData(const char* URI) {
  if (!URI) return nullptr;
  if (std::strcmp(URI, LV2_UI__idleInterface) == 0) return &kIdleInterface;
  if (std::strcmp(URI, LV2_UI__showInterface) == 0) return &kShowInterface;
  return nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t Index) {
  static const LV2UI_Descriptor Descriptor = {PluginDescription().EditorURI, &Instantiate, &Cleanup, &PortEvent,
                                              &ExtensionData};
  return Index == 0 ? &Descriptor : nullptr;
}
