// An event: a member function bound to its object. Comparable, so a setter can
// tell the same code bound again; unbound events are skipped by their callers.
#pragma once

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

 private:
  TEvent(void* Object, TThunk Code) : FObject(Object), FCode(Code) {}

  template <auto Method, typename TClass>
  static R Invoke(void* Object, Args... args) {
    return (static_cast<TClass*>(Object)->*Method)(std::forward<Args>(args)...);
  }

  void* FObject = nullptr;
  TThunk FCode = nullptr;
};

class TObject;
using TNotifyEvent = TEvent<void(TObject* Sender)>;
