// The module layer for incoming events and the outgoing MIDI queue.
#pragma once

#include "VST/CustomVSTModule.h"

class TVSTModuleWithMidi : public TCustomVSTModule {
 public:
  explicit TVSTModuleWithMidi(TComponent* AOwner) : TCustomVSTModule(AOwner) {}
};
