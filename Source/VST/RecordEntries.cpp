#include "VST/RecordEntries.h"

#include "VST/BlockCall.h"

namespace {

using TBackPointer = void* TVSTEffect::*;

// Inline in every entry: a process call makes no call to find its module.
[[gnu::always_inline]] inline TBasicVSTModule* ModuleOf(TVSTEffect* Effect, TBackPointer Field) {
  if (!Effect) return nullptr;
  void* Pointer = Effect->*Field;
  return TBasicVSTModule::IsLiveModule(Pointer) ? static_cast<TBasicVSTModule*>(Pointer) : nullptr;
}

TVstIntPtr Dispatch(TBackPointer Field, TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                    void* Ptr, float Opt) noexcept {
  try {
    if (TBasicVSTModule* Module = ModuleOf(Effect, Field))
      return Module->HostCallDispatch(Opcode, Index, Value, Ptr, Opt);
  } catch (...) {
  }
  return 0;
}

float GetParameter(TBackPointer Field, TVSTEffect* Effect, TVstInt32 Index) noexcept {
  try {
    if (TBasicVSTModule* Module = ModuleOf(Effect, Field)) return Module->HostCallGetParameter(Index);
  } catch (...) {
  }
  return 0.0f;
}

void SetParameter(TBackPointer Field, TVSTEffect* Effect, TVstInt32 Index, float Value) noexcept {
  try {
    if (TBasicVSTModule* Module = ModuleOf(Effect, Field)) Module->HostCallSetParameter(Index, Value);
  } catch (...) {
  }
}

// The one place every process call passes (BlockCall.h), after the record's own check; inline in each
// process entry with its back-pointer and handler.
template <typename TSample>
[[gnu::always_inline]] inline void Process(TBackPointer Field, TBlockHandler<TSample> Handler, TVSTEffect* Effect,
                                           TSample** Inputs, TSample** Outputs, TVstInt32 SampleFrames) noexcept {
  if (!Effect) return;
  RunBlock<TSample>([Effect, Field] { return ModuleOf(Effect, Field); }, Handler, Inputs, Outputs, SampleFrames);
}

constexpr TBackPointer kUser = &TVSTEffect::User;
constexpr TBackPointer kObject = &TVSTEffect::AudioEffectPtr;

// Calls the record's current entry in Field once it is one of the two direct ones.
template <typename TFunc, typename TSample>
void ForwardToDirect(TVSTEffect* Effect, TFunc TVSTEffect::*Field, TFunc Direct, TFunc Object, TSample** Inputs,
                     TSample** Outputs, TVstInt32 SampleFrames) {
  if (!Effect) return;
  const TFunc Current = Effect->*Field;
  if (Current == Direct || Current == Object) Current(Effect, Inputs, Outputs, SampleFrames);
}

}  // namespace

extern "C" {

TVstIntPtr VST_CALL UserDispatcherEntry(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                        void* Ptr, float Opt) {
  return Dispatch(kUser, Effect, Opcode, Index, Value, Ptr, Opt);
}
TVstIntPtr VST_CALL ObjectDispatcherEntry(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                          void* Ptr, float Opt) {
  return Dispatch(kObject, Effect, Opcode, Index, Value, Ptr, Opt);
}
float VST_CALL UserGetParameterEntry(TVSTEffect* Effect, TVstInt32 Index) { return GetParameter(kUser, Effect, Index); }
float VST_CALL ObjectGetParameterEntry(TVSTEffect* Effect, TVstInt32 Index) {
  return GetParameter(kObject, Effect, Index);
}
void VST_CALL UserSetParameterEntry(TVSTEffect* Effect, TVstInt32 Index, float Value) {
  SetParameter(kUser, Effect, Index, Value);
}
void VST_CALL ObjectSetParameterEntry(TVSTEffect* Effect, TVstInt32 Index, float Value) {
  SetParameter(kObject, Effect, Index, Value);
}

void VST_CALL DirectProcessEntry(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  Process<float>(kUser, &TBasicVSTModule::HostCallProcess, Effect, Inputs, Outputs, SampleFrames);
}
void VST_CALL DirectProcess32ReplacingEntry(TVSTEffect* Effect, float** Inputs, float** Outputs,
                                            TVstInt32 SampleFrames) {
  Process<float>(kUser, &TBasicVSTModule::HostCallProcess32Replacing, Effect, Inputs, Outputs, SampleFrames);
}
void VST_CALL DirectProcess64ReplacingEntry(TVSTEffect* Effect, double** Inputs, double** Outputs,
                                            TVstInt32 SampleFrames) {
  Process<double>(kUser, &TBasicVSTModule::HostCallProcess64Replacing, Effect, Inputs, Outputs, SampleFrames);
}
void VST_CALL ObjectProcessEntry(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  Process<float>(kObject, &TBasicVSTModule::HostCallProcess, Effect, Inputs, Outputs, SampleFrames);
}
void VST_CALL ObjectProcess32ReplacingEntry(TVSTEffect* Effect, float** Inputs, float** Outputs,
                                            TVstInt32 SampleFrames) {
  Process<float>(kObject, &TBasicVSTModule::HostCallProcess32Replacing, Effect, Inputs, Outputs, SampleFrames);
}
void VST_CALL ObjectProcess64ReplacingEntry(TVSTEffect* Effect, double** Inputs, double** Outputs,
                                            TVstInt32 SampleFrames) {
  Process<double>(kObject, &TBasicVSTModule::HostCallProcess64Replacing, Effect, Inputs, Outputs, SampleFrames);
}

void VST_CALL GuardedProcessEntry(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  ForwardToDirect(Effect, &TVSTEffect::Process, &DirectProcessEntry, &ObjectProcessEntry, Inputs, Outputs,
                  SampleFrames);
}
void VST_CALL GuardedProcess32ReplacingEntry(TVSTEffect* Effect, float** Inputs, float** Outputs,
                                             TVstInt32 SampleFrames) {
  ForwardToDirect(Effect, &TVSTEffect::Process32Replacing, &DirectProcess32ReplacingEntry,
                  &ObjectProcess32ReplacingEntry, Inputs, Outputs, SampleFrames);
}
void VST_CALL GuardedProcess64ReplacingEntry(TVSTEffect* Effect, double** Inputs, double** Outputs,
                                             TVstInt32 SampleFrames) {
  ForwardToDirect(Effect, &TVSTEffect::Process64Replacing, &DirectProcess64ReplacingEntry,
                  &ObjectProcess64ReplacingEntry, Inputs, Outputs, SampleFrames);
}

float VST_CALL InertGetParameterEntry(TVSTEffect*, TVstInt32) { return 0.0f; }
void VST_CALL InertSetParameterEntry(TVSTEffect*, TVstInt32, float) {}
void VST_CALL InertProcessEntry(TVSTEffect*, float**, float**, TVstInt32) {}
void VST_CALL InertProcess64Entry(TVSTEffect*, double**, double**, TVstInt32) {}

}  // extern "C"
