// Counts the change notifications of a DSP object.
#pragma once

#include "DSP/DspPersistent.h"

struct TChangeCounter {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
  void Attach(TNotifiablePersistent& Object) { Object.SetOnChange(TNotifyEvent::Bind<&TChangeCounter::Changed>(this)); }
};
