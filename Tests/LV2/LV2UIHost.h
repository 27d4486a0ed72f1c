// The built library's LV2 UI run as a host runs it: instantiated through its
// descriptor with a parent window and the resize and idle features, its writes
// to the plug-in's ports recorded, port events sent in the float protocol, and
// idled through its idle interface. It knows the plug-in only by its ports.
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline const std::string kUIPluginURI = "urn:ombrel:leveling-amplifier";

const LV2UI_Descriptor& UIDescriptor();

// One call of the write function.
struct TPortWrite {
  std::uint32_t Port, Size, Protocol;
  float Value;
};

class TLV2UIHost {
 public:
  // Parent is the X window to embed in; 0 passes no parent feature.
  explicit TLV2UIHost(unsigned long Parent, const std::string& PluginURI = kUIPluginURI);
  ~TLV2UIHost();
  TLV2UIHost(const TLV2UIHost&) = delete;
  TLV2UIHost& operator=(const TLV2UIHost&) = delete;

  bool Valid() const { return FHandle != nullptr; }
  // The UI's X window.
  unsigned long Widget() const { return reinterpret_cast<unsigned long>(FWidget); }
  // The sizes the UI asked for through the resize feature, in order.
  const std::vector<std::pair<int, int>>& Resizes() const { return FResizes; }
  const std::vector<TPortWrite>& Writes() const { return FWrites; }
  void ClearWrites() { FWrites.clear(); }

  void PortEvent(std::uint32_t Port, float Value);
  // One idle call; false when the UI has no idle interface.
  bool Idle();

 private:
  static void Write(LV2UI_Controller Controller, std::uint32_t Port, std::uint32_t Size, std::uint32_t Protocol,
                    const void* Buffer);
  static int Resize(LV2UI_Feature_Handle Handle, int Width, int Height);

  const LV2UI_Descriptor& FDescriptor;
  LV2UI_Resize FResize{this, &Resize};
  LV2_Feature FParentFeature{LV2_UI__parent, nullptr}, FResizeFeature{LV2_UI__resize, &FResize},
      FIdleFeature{LV2_UI__idleInterface, nullptr};
  const LV2_Feature* FFeatures[4]{};
  LV2UI_Handle FHandle = nullptr;
  LV2UI_Widget FWidget = nullptr;
  std::vector<std::pair<int, int>> FResizes;
  std::vector<TPortWrite> FWrites;
};
