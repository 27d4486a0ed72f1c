// The reference counting and interface lookup of the host's objects. The host
// owns each of them (a member or a local); the plug-in's AddRef and Release
// only count, so the host can check that a plug-in torn down has released all
// it took.
#pragma once

#include "VST3/VST3Interfaces.h"

#include <tuple>

template <class... TInterfaces>
class THostObject : public TInterfaces... {
 public:
  THostObject() = default;
  THostObject(const THostObject&) = delete;
  THostObject& operator=(const THostObject&) = delete;
  virtual ~THostObject() = default;

  Vst3::TResult VST3_CALL QueryInterface(const Vst3::TUID InterfaceId, void** Object) override {
    void* Found = Vst3::FUnknown::Iid.Is(InterfaceId) ? static_cast<First*>(this) : nullptr;
    ((Found = Found ? Found : Match<TInterfaces>(InterfaceId)), ...);
    *Object = Found;
    if (!Found) return Vst3::kNoInterface;
    AddRef();
    return Vst3::kResultOk;
  }
  Vst3::TUInt32 VST3_CALL AddRef() override { return ++FReferences; }
  Vst3::TUInt32 VST3_CALL Release() override { return --FReferences; }

  // The references the plug-in holds.
  Vst3::TUInt32 References() const { return FReferences; }

 private:
  using First = std::tuple_element_t<0, std::tuple<TInterfaces...>>;
  template <class TInterface>
  void* Match(const char* InterfaceId) {
    return TInterface::Iid.Is(InterfaceId) ? static_cast<TInterface*>(this) : nullptr;
  }
  Vst3::TUInt32 FReferences = 0;
};
