// The process-wide application object. It owns every module the entry function
// creates, frees the ones a host never closed when the library unloads, and
// keeps the registry of live modules that the host entries consult.
#pragma once

#include <mutex>

#include "Core/Component.h"
#include "Core/LiveRegistry.h"

class TApplication final : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}
  ~TApplication() override;

  TLiveRegistry& LiveModules() { return FLiveModules; }

 protected:
  void InsertComponent(TComponent* Component) override;
  void RemoveComponent(TComponent* Component) override;

 private:
  std::mutex FLock;
  TLiveRegistry FLiveModules;
};

// Inline, so that a host entry's live-module lookup costs no call.
inline TApplication& Application() {
  static TApplication Instance;
  return Instance;
}
