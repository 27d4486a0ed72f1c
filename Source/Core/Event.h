// An event: a member function bound to its object. Comparable, so a setter can
// tell the same code bound again; unbound events are skipped by their callers.
#pragma once

#include <atomic>
#include <utility>

template <typename Signature>
class TEvent;

template <typename R, typename... Args>
class TEvent<R(Args...)> {
 public:
  using TThunk = R (*)(void*, Args...);

  TEvent() = default;

  // Binds Method of Object: TEvent<...>::Bind<&TClass::Method>(this).
  template <auto Method, typename TClass>
  static TEvent Bind(TClass* Object) {
    return TEvent(Object, &Invoke<Method, TClass>);
  }

  explicit operator bool() const { return FCode != nullptr; }
  R operator()(Args... args) const { return FCode(FObject, std::forward<Args>(args)...); }

  bool SameCode(const TEvent& Other) const { return FCode == Other.FCode; }
  bool operator==(const TEvent& Other) const = default;
  void* Object() const { return FObject; }
  TThunk Code() const { return FCode; }
  // The event made of an object and a code read apart (TSharedEvent).
  static TEvent FromParts(void* Object, TThunk Code) { return TEvent(Object, Code); }

 private:
  TEvent(void* Object, TThunk Code) : FObject(Object), FCode(Code) {}

  template <auto Method, typename TClass>
  static R Invoke(void* Object, Args... args) {
    return (static_cast<TClass*>(Object)->*Method)(std::forward<Args>(args)...);
  }

  void* FObject = nullptr;
  TThunk FCode = nullptr;
};

// An event that one thread rebinds while another calls it (the process events
// that a parameter handler swaps under the audio thread). Object and code are
// two pointer-sized words stored and read apart, each atomically: a call runs
// the old or the new code, and costs what plain loads cost.
template <typename Signature>
class TSharedEvent;

template <typename R, typename... Args>
class TSharedEvent<R(Args...)> {
 public:
  using TPlain = TEvent<R(Args...)>;

  TSharedEvent& operator=(const TPlain& Value) {
    FObject.store(Value.Object(), std::memory_order_relaxed);
    FCode.store(Value.Code(), std::memory_order_relaxed);
    return *this;
  }
  // Read once, then tested and called: the event cannot change in between.
  TPlain Load() const {
    return TPlain::FromParts(FObject.load(std::memory_order_relaxed), FCode.load(std::memory_order_relaxed));
  }

 private:
  std::atomic<void*> FObject{nullptr};
  std::atomic<typename TPlain::TThunk> FCode{nullptr};
};

class TObject;
using TNotifyEvent = TEvent<void(TObject* Sender)>;
