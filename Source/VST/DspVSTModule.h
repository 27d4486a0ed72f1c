// The module layer for processing modes and the processing-component queue.
#pragma once

#include "VST/VSTModuleWithPrograms.h"

class TDspVSTModule : public TVSTModuleWithPrograms {
 public:
  explicit TDspVSTModule(TComponent* AOwner) : TVSTModuleWithPrograms(AOwner) {}
};
