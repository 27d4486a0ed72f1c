#include "VST/VSTModule.h"

void TVSTModule::AfterConstruction() {
  ApplyConfiguration();
  Loaded();
  if (OnInitialize) OnInitialize(this);
  if (OnCreate) OnCreate(this);
}
