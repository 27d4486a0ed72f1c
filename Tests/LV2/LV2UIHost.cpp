#include "LV2UIHost.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace {

using TUIDescriptorEntry = const LV2UI_Descriptor* (*)(std::uint32_t);

}  // namespace

const LV2UI_Descriptor& UIDescriptor() {
  static const LV2UI_Descriptor* Descriptor = [] {
    void* Library = dlopen(OMBREL_LV2_UI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!Library) return static_cast<const LV2UI_Descriptor*>(nullptr);
    auto Entry = reinterpret_cast<TUIDescriptorEntry>(dlsym(Library, "lv2ui_descriptor"));
    return Entry ? Entry(0) : nullptr;
  }();
  if (!Descriptor) throw std::runtime_error(std::string("no LV2 UI descriptor in ") + OMBREL_LV2_UI_LIBRARY);
  return *Descriptor;
}

TLV2UIHost::TLV2UIHost(unsigned long Parent, const std::string& PluginURI, bool OfferTouch)
    : FDescriptor(UIDescriptor()) {
  FParentFeature.data = reinterpret_cast<void*>(Parent);
  const LV2_Feature** Next = FFeatures;
  if (Parent) *Next++ = &FParentFeature;
  *Next++ = &FResizeFeature;
  *Next++ = &FIdleFeature;
  if (OfferTouch) *Next++ = &FTouchFeature;
  FHandle =
      FDescriptor.instantiate(&FDescriptor, PluginURI.c_str(), "/nonexistent/", &Write, this, &FWidget, FFeatures);
}

TLV2UIHost::~TLV2UIHost() { Cleanup(); }

void TLV2UIHost::Cleanup() {
  if (FHandle) FDescriptor.cleanup(FHandle);
  FHandle = nullptr;
}

void TLV2UIHost::PortEvent(std::uint32_t Port, float Value) {
  FDescriptor.port_event(FHandle, Port, sizeof(Value), 0, &Value);
}

int TLV2UIHost::Idle() {
  const auto* Interface = static_cast<const LV2UI_Idle_Interface*>(FDescriptor.extension_data(LV2_UI__idleInterface));
  return Interface ? Interface->idle(FHandle) : -1;
}

const LV2UI_Show_Interface* TLV2UIHost::ShowInterface() const {
  return static_cast<const LV2UI_Show_Interface*>(FDescriptor.extension_data(LV2_UI__showInterface));
}

int TLV2UIHost::Show() { return ShowInterface() ? ShowInterface()->show(FHandle) : -1; }

int TLV2UIHost::Hide() { return ShowInterface() ? ShowInterface()->hide(FHandle) : -1; }

void TLV2UIHost::Write(LV2UI_Controller Controller, std::uint32_t Port, std::uint32_t Size, std::uint32_t Protocol,
                       const void* Buffer) {
  TPortWrite Call{Port, Size, Protocol, 0.0f};
  if (Size == sizeof(float)) std::memcpy(&Call.Value, Buffer, sizeof(float));
  auto* Host = static_cast<TLV2UIHost*>(Controller);
  Host->FWrites.push_back(Call);
  Host->FPortCalls.push_back("write " + std::to_string(Port));
}

int TLV2UIHost::Resize(LV2UI_Feature_Handle Handle, int Width, int Height) {
  static_cast<TLV2UIHost*>(Handle)->FResizes.emplace_back(Width, Height);
  return 0;
}

void TLV2UIHost::Touch(LV2UI_Feature_Handle Handle, std::uint32_t Port, bool Grabbed) {
  static_cast<TLV2UIHost*>(Handle)->FPortCalls.push_back((Grabbed ? "grab " : "release ") + std::to_string(Port));
}
