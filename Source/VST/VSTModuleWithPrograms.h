// The module layer for parameters, programs, chunks and parameter texts.
#pragma once

#include "VST/VSTModuleWithMidi.h"

class TVSTModuleWithPrograms : public TVSTModuleWithMidi {
 public:
  explicit TVSTModuleWithPrograms(TComponent* AOwner) : TVSTModuleWithMidi(AOwner) {}
};
