// The functions that fill the effect record's entry fields. Each finds its
// module through a back-pointer field (User, or AudioEffectPtr in object-pointer
// mode), refuses a null record or a pointer that is not a live module, and lets
// no exception through to the host. The process entries also refuse a block whose
// channel arrays hold a null pointer among the channels the record counts.
#pragma once

#include "VST/VSTEffect.h"

extern "C" {
TVstIntPtr VST_CALL UserDispatcherEntry(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                        void* Ptr, float Opt);
TVstIntPtr VST_CALL ObjectDispatcherEntry(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                          void* Ptr, float Opt);
float VST_CALL UserGetParameterEntry(TVSTEffect* Effect, TVstInt32 Index);
float VST_CALL ObjectGetParameterEntry(TVSTEffect* Effect, TVstInt32 Index);
void VST_CALL UserSetParameterEntry(TVSTEffect* Effect, TVstInt32 Index, float Value);
void VST_CALL ObjectSetParameterEntry(TVSTEffect* Effect, TVstInt32 Index, float Value);

void VST_CALL DirectProcessEntry(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames);
void VST_CALL DirectProcess32ReplacingEntry(TVSTEffect* Effect, float** Inputs, float** Outputs,
                                            TVstInt32 SampleFrames);
void VST_CALL DirectProcess64ReplacingEntry(TVSTEffect* Effect, double** Inputs, double** Outputs,
                                            TVstInt32 SampleFrames);
// Object-pointer mode's direct process entries: the same through AudioEffectPtr.
void VST_CALL ObjectProcessEntry(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames);
void VST_CALL ObjectProcess32ReplacingEntry(TVSTEffect* Effect, float** Inputs, float** Outputs,
                                            TVstInt32 SampleFrames);
void VST_CALL ObjectProcess64ReplacingEntry(TVSTEffect* Effect, double** Inputs, double** Outputs,
                                            TVstInt32 SampleFrames);

// Installed until effOpen: forward to the record's current process entry once
// it is a direct one, so a host that copied the pointers early reaches the module.
void VST_CALL GuardedProcessEntry(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames);
void VST_CALL GuardedProcess32ReplacingEntry(TVSTEffect* Effect, float** Inputs, float** Outputs,
                                             TVstInt32 SampleFrames);
void VST_CALL GuardedProcess64ReplacingEntry(TVSTEffect* Effect, double** Inputs, double** Outputs,
                                             TVstInt32 SampleFrames);

// Installed at effClose.
float VST_CALL InertGetParameterEntry(TVSTEffect* Effect, TVstInt32 Index);
void VST_CALL InertSetParameterEntry(TVSTEffect* Effect, TVstInt32 Index, float Value);
void VST_CALL InertProcessEntry(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames);
void VST_CALL InertProcess64Entry(TVSTEffect* Effect, double** Inputs, double** Outputs, TVstInt32 SampleFrames);
}
