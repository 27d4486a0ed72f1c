// The built library's LV2 UI run as a host runs it: instantiated through its
// descriptor with a parent window (or none) and the resize, idle and touch
// features, its writes to the plug-in's ports and its touches recorded, port
// events sent in the float protocol, idled through its idle interface and
// shown and hidden through its show interface. It knows the plug-in only by its ports.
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
  explicit TLV2UIHost(unsigned long Parent, const std::string& PluginURI = kUIPluginURI, bool OfferTouch = true);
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
  // The writes and touches in order: "write 5", "grab 5", "release 5".
  const std::vector<std::string>& PortCalls() const { return FPortCalls; }

  // Cleans the UI up now, keeping what it wrote and touched.
  void Cleanup();
  void PortEvent(std::uint32_t Port, float Value);
  // One idle call: what it returns, non-zero once the user closed the UI's own window; -1 without the interface.
  int Idle();
  // One call of the show interface: what it returns, 0 on success; -1 without the interface.
  int Show();
  int Hide();

 private:
  static void Write(LV2UI_Controller Controller, std::uint32_t Port, std::uint32_t Size, std::uint32_t Protocol,
                    const void* Buffer);
  static int Resize(LV2UI_Feature_Handle Handle, int Width, int Height);
  static void Touch(LV2UI_Feature_Handle Handle, std::uint32_t Port, bool Grabbed);
  const LV2UI_Show_Interface* ShowInterface() const;

  const LV2UI_Descriptor& FDescriptor;
  LV2UI_Resize FResize{this, &Resize};
  LV2UI_Touch FTouch{this, &Touch};
  LV2_Feature FParentFeature{LV2_UI__parent, nullptr}, FResizeFeature{LV2_UI__resize, &FResize},
      FIdleFeature{LV2_UI__idleInterface, nullptr}, FTouchFeature{LV2_UI__touch, &FTouch};
  const LV2_Feature* FFeatures[5]{};
  LV2UI_Handle FHandle = nullptr;
  LV2UI_Widget FWidget = nullptr;
  std::vector<std::pair<int, int>> FResizes;
  std::vector<TPortWrite> FWrites;
  std::vector<std::string> FPortCalls;
};
