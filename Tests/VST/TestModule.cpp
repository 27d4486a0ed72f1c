#include "TestModule.h"

#include <algorithm>

TTestModule::TTestModule(TComponent* AOwner) : TVSTModule(AOwner) {
  OnInitialize = TNotifyEvent::Bind<&TTestModule::Initialized>(this);
  OnCreate = TNotifyEvent::Bind<&TTestModule::Created>(this);
  OnDestroy = TNotifyEvent::Bind<&TTestModule::Destroyed>(this);
  SetOnProcess(TProcessAudio32Event::Bind<&TTestModule::ProcessAccumulating>(this));
  SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TTestModule::Process32>(this));
  SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TTestModule::Process64>(this));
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

void TTestModule::Process32(const float* const* Inputs, float* const* Outputs, std::uint32_t SampleFrames) {
  Note("process32");
  for (int c = 0; c < 2; ++c) std::copy_n(Inputs[c], SampleFrames, Outputs[c]);
}

void TTestModule::Process64(const double* const* Inputs, double* const* Outputs, std::uint32_t SampleFrames) {
  Note("process64");
  for (int c = 0; c < 2; ++c) std::copy_n(Inputs[c], SampleFrames, Outputs[c]);
}

void TTestModule::ProcessAccumulating(const float* const* Inputs, float* const* Outputs, std::uint32_t SampleFrames) {
  Note("process");
  for (int c = 0; c < 2; ++c)
    for (std::uint32_t i = 0; i < SampleFrames; ++i) Outputs[c][i] += Inputs[c][i];
}
