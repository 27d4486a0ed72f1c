#include "Host/LoadedEffect.h"

TLoadedEffect::TLoadedEffect(const std::string& Path, TAudioMasterCallback Host) : FLibrary(Path) {
  // The proxy, a base, is made before the library: it takes the record the library creates.
  static_cast<TEffectProxy&>(*this) = FLibrary.CreateEffect(Host);
  Open();
}

TLoadedEffect::~TLoadedEffect() {
  if (*this) Close();
}
