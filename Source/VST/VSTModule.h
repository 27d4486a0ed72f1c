// The class a plug-in module derives from. After every constructor has run it
// applies the module's built-in configuration, then runs OnInitialize and
// OnCreate; CreateVSTEffect does the whole entry-function sequence.
#pragma once

#include "Core/Application.h"
#include "VST/DspVSTModule.h"

class TVSTModule : public TDspVSTModule {
 public:
  explicit TVSTModule(TComponent* AOwner) : TDspVSTModule(AOwner) {}

  // Runs once, after the most derived constructor.
  void AfterConstruction();

  TNotifyEvent OnInitialize;

 protected:
  // The module's built-in configuration (identity, flags, parameters, programs,
  // event bindings), applied through the setters.
  virtual void ApplyConfiguration() {}
};

// The entry function's work: build a module of TModule owned by the
// application object, configure it, run the host handshake and hand out its
// record. Null on any failure; the half-built module is freed.
template <typename TModule>
TVSTEffect* CreateVSTEffect(TAudioMasterCallback AudioMaster) noexcept {
  TModule* Module = nullptr;
  try {
    Module = new TModule(&Application());
    Module->AfterConstruction();
    Module->SetAudioMaster(AudioMaster);
    return Module->Effect();
  } catch (...) {
    if (Module) {
      try {
        Module->Free();
      } catch (...) {
      }
    }
    return nullptr;
  }
}
