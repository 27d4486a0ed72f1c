#include "TestModule.h"

#include <algorithm>

TTestModule::TTestModule(TComponent* AOwner) : TVSTModule(AOwner) {
  OnInitialize = TNotifyEvent::Bind<&TTestModule::Initialized>(this);
  OnCreate = TNotifyEvent::Bind<&TTestModule::Created>(this);
  OnDestroy = TNotifyEvent::Bind<&TTestModule::Destroyed>(this);
}

void TTestModule::ApplyConfiguration() {
  Note("configure");
  SetEffectName(ConfiguredName);
}

float TTestModule::HostCallGetParameter(TVstInt32 Index) {
  Note("get:" + std::to_string(Index));
  return 0.25f;
}

void TTestModule::HostCallSetParameter(TVstInt32 Index, float) { Note("set:" + std::to_string(Index)); }

void TTestModule::HostCallProcess32Replacing(float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  Note("process32");
  for (int c = 0; c < 2; ++c) std::copy_n(Inputs[c], SampleFrames, Outputs[c]);
}

void TTestModule::HostCallProcess64Replacing(double** Inputs, double** Outputs, TVstInt32 SampleFrames) {
  Note("process64");
  for (int c = 0; c < 2; ++c) std::copy_n(Inputs[c], SampleFrames, Outputs[c]);
}

void TTestModule::HostCallProcess(float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  Note("process");
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < SampleFrames; ++i) Outputs[c][i] += Inputs[c][i];
}
