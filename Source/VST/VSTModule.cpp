#include "VST/VSTModule.h"

void TVSTModule::AfterConstruction() {
  ApplyConfiguration();
  if (OnInitialize) OnInitialize(this);
  if (OnCreate) OnCreate(this);
}
