// One effect of a library loaded as a host loads it: the library loaded, its
// entry called and the effect opened (effOpen); at its end the effect closes
// (effClose, unless Close came first) and the library unloads.
#pragma once

#include <string>

#include "Host/EffectLibrary.h"
#include "Host/EffectProxy.h"

class TLoadedEffect : public TEffectProxy {
 public:
  // Throws EHostError as TEffectLibrary and its CreateEffect do.
  TLoadedEffect(const std::string& Path, TAudioMasterCallback Host);
  ~TLoadedEffect();
  TLoadedEffect(const TLoadedEffect&) = delete;
  TLoadedEffect& operator=(const TLoadedEffect&) = delete;

  const TEffectLibrary& Library() const { return FLibrary; }

 private:
  TEffectLibrary FLibrary;
};
