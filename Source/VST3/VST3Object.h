// The reference counting and interface lookup of the binding's objects. An
// object starts with the one reference its creator holds and deletes itself
// when the last is released; QueryInterface finds FUnknown (as the first
// interface) and each interface listed, and counts a reference for the caller.
#pragma once

#include <atomic>
#include <tuple>

#include "VST3/VST3Interfaces.h"

template <class... TInterfaces>
class TVST3Object : public TInterfaces... {
 public:
  TVST3Object() = default;
  TVST3Object(const TVST3Object&) = delete;
  TVST3Object& operator=(const TVST3Object&) = delete;
  virtual ~TVST3Object() = default;

  Vst3::TResult VST3_CALL QueryInterface(const Vst3::TUID InterfaceId, void** Object) override {
    if (!Object) return Vst3::kInvalidArgument;
    void* Found = Vst3::FUnknown::Iid.Is(InterfaceId) ? static_cast<First*>(this) : nullptr;
    ((Found = Found ? Found : Match<TInterfaces>(InterfaceId)), ...);
    *Object = Found;
    if (!Found) return Vst3::kNoInterface;
    AddRef();
    return Vst3::kResultOk;
  }
  Vst3::TUInt32 VST3_CALL AddRef() override { return ++FReferences; }
  Vst3::TUInt32 VST3_CALL Release() override {
    const Vst3::TUInt32 Left = --FReferences;
    if (Left == 0) delete this;
    return Left;
  }

 private:
  using First = std::tuple_element_t<0, std::tuple<TInterfaces...>>;
  template <class TInterface>
  void* Match(const char* InterfaceId) {
    return TInterface::Iid.Is(InterfaceId) ? static_cast<TInterface*>(this) : nullptr;
  }
  std::atomic<Vst3::TUInt32> FReferences = 1;
};
