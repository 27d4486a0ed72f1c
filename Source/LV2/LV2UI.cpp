#include "LV2UI.h"

#include <lv2/core/lv2_util.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "GUI/Form.h"
#include "LV2PortLayout.h"
#include "LV2PortValue.h"

namespace {

void AnnounceSize(const LV2_Feature* const* Features, const TModuleDriver& Driver) {
  const auto* Resize = static_cast<const LV2UI_Resize*>(lv2_features_data(Features, LV2_UI__resize));
  if (Resize && Resize->ui_resize) Resize->ui_resize(Resize->handle, Driver.EditorWidth(), Driver.EditorHeight());
}

}  // namespace

// The edits are listened to only once the module is open and its editor shown
// in the host's window, so neither the opening values nor the first showing
// reach the ports; a showing in the UI's own window, later, announces nothing.
TLV2UI::TLV2UI(LV2UI_Write_Function Write, LV2UI_Controller Controller, const LV2_Feature* const* Features)
    : FDriver(PluginDescription()),
      FWrite(Write),
      FController(Controller),
      FTouch(static_cast<const LV2UI_Touch*>(lv2_features_data(Features, LV2_UI__touch))),
      FParent(lv2_features_data(Features, LV2_UI__parent)) {
  if (FParent) {
    FWidget = OpenEditorIn(FParent);
    AnnounceSize(Features, FDriver);
  }
  FDriver.SetEditListener(this);
}

// The end of a gesture that closing the editor cuts short still reaches the
// host; from then on nothing does (the driver's closing is heard by no one).
TLV2UI::~TLV2UI() {
  try {
    FDriver.CloseEditor();
  } catch (...) {
  }
}

std::uintptr_t TLV2UI::OpenEditorIn(void* Parent) {
  FDriver.OpenEditor(Parent);
  const auto* Form = dynamic_cast<const TForm*>(FDriver.Module().EditorForm());
  if (Form && Form->NativeWindow()) return Form->NativeWindow()->Handle();
  FDriver.CloseEditor();
  throw std::runtime_error("the editor cannot show in its parent window");
}

// The window shows once the editor is in it, so it never shows empty.
void TLV2UI::Show() {
  if (FParent || FOwnWindow) return;
  auto Window = std::make_unique<TLV2TopLevelWindow>(FDriver.Module().EffectName(), FDriver.EditorWidth(),
                                                     FDriver.EditorHeight());
  OpenEditorIn(Window->Handle());
  Window->Show();
  FOwnWindow = std::move(Window);
  FClosedByUser = false;
}

void TLV2UI::Hide() {
  if (!FOwnWindow) return;
  FDriver.CloseEditor();
  FOwnWindow.reset();
}

bool TLV2UI::Idle() {
  if (FOwnWindow && FOwnWindow->CloseRequested()) {
    Hide();
    FClosedByUser = true;
  }
  FDriver.IdleEditor();
  return FClosedByUser;
}

void TLV2UI::PortEvent(std::uint32_t Port, std::uint32_t BufferSize, std::uint32_t Format, const void* Buffer) {
  if (Format != 0 || BufferSize != sizeof(float) || !Buffer) return;
  float Value;
  std::memcpy(&Value, Buffer, sizeof(Value));
  const TLV2PortLayout Layout(FDriver);
  if (Layout.IsControl(Port))
    ShowControl(Port, Value);
  else if (Layout.IsMeter(Port))
    ShowMeter(Port - Layout.FirstMeterPort(), Value);
}

// Stored, not set: the value came from the host and is not announced back to it.
void TLV2UI::ShowControl(std::uint32_t Port, float Value) {
  const int Parameter = static_cast<int>(Port);
  if (const std::optional<float> Real = ParameterValueOfPort(FDriver.Parameter(Parameter), Value))
    FDriver.SetParameter(Parameter, *Real);
}

void TLV2UI::ShowMeter(std::uint32_t Meter, float Value) { FDriver.ShowMeter(Meter, Value); }

// The parameter's stored real value, not the normalised one the announcement carries.
void TLV2UI::Automate(int Parameter) {
  const float Value = PortValueOfParameter(FDriver.Parameter(Parameter), FDriver.ParameterValue(Parameter));
  FWrite(FController, static_cast<std::uint32_t>(Parameter), sizeof(Value), 0, &Value);
}

void TLV2UI::TouchControl(int Parameter, bool Grabbed) {
  if (!FTouch || !FTouch->touch) return;
  FTouch->touch(FTouch->handle, static_cast<std::uint32_t>(Parameter), Grabbed);
}
