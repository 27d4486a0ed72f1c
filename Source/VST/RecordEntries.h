// The functions that fill the effect record's entry fields. Each finds its
// module through a back-pointer field (User, or AudioEffectPtr in object-pointer
// mode), refuses a null record or a pointer that is not a live module, and lets
// no exception through to the host. The process entries also refuse a block whose
// channel arrays hold a null pointer among the channels the record counts.
//
// Threads. Nothing here creates a thread: every entry runs on the thread the
// host calls it on. The framework takes no lock; the live-module lookup is
// lock-free, and swaps of record entries and of process events are plain
// pointer stores. "The lock" below is the plug-in module's one lock
// (TOmbrelDataModule's FCriticalSection). Its process handler holds it for a
// whole block; its open, close, reset and sample-rate handlers, and the
// parameter handlers that change a DSP object (amplifier, high-pass, mix gains,
// meter fall-off), hold it only while they change it; no editor code runs under
// it. UI is the host's user-interface thread; the editor's thread is the one
// that opened the editor (debug builds report an editor entry on another one:
// ThreadCheck.h). The CLAP binding's entries have their table in
// CLAP/ClapEntry.cpp, and their check in CLAP/ClapThreadCheck.h.
//
// Entry                              Thread         Lock                              Must not
// ---------------------------------  -------------  --------------------------------  -----------------------------
// Dispatcher effOpen                 UI             while making the DSP objects,     -
//                                                   then in each opening value's
//                                                   parameter handler
// Dispatcher effClose                UI             while freeing the DSP objects     -
// Dispatcher effSetSampleRate,       UI             while the DSP objects take the    -
//   effSetBlockSizeAndSampleRate                    rate
// Dispatcher effSetBlockSize         UI             none                              -
// Dispatcher effMainsChanged         UI             while the amplifier resets        -
// Dispatcher effEditOpen, Close,     the editor's   none; a gesture's parameter       touch a control on another
//   GetRect, Idle, Top, Sleep,       (any before    handler takes it as SetParameter  thread than the editor's
//   KeyDown, KeyUp, SetEditKnobMode  effEditOpen)   does
// Dispatcher effGetParamName,        UI             none                              -
//   Label, Display
// Dispatcher effString2Parameter,    UI             the parameter handlers'           -
//   effSetProgram
// Dispatcher effGetChunk, SetChunk   UI             none                              -
// Dispatcher effProcessEvents        audio          none                              allocate, block, call the host
// Dispatcher, every other opcode     UI             none                              -
// GetParameter                       any            none                              allocate, block, call the host
// SetParameter                       any; audio     the parameter handler's, while    allocate, call the host, wait
//                                    when the host  it changes a DSP object           but for the lock
//                                    automates
// Process (accumulating),            audio          held for the whole block; none    allocate, call the host, wait
//   Process32Replacing,                             while "On/Off" bypasses           but for the lock
//   Process64Replacing
//   (Direct*, Object*)
// Guarded* (until effOpen)           audio          that of the entry they reach      as the process entries
// Inert* (after effClose)            any            none                              (they do nothing)
//
// Where the UI-thread entries allocate and call the host: effOpen makes the DSP
// objects and announces each opening value (amAutomate); effSetBlockSize sizes
// the scratch buffers, so that processing need not; effMainsChanged on resume
// asks for MIDI (amWantMidi); effEditOpen makes the form and its window;
// effString2Parameter and the editor's gestures announce the value they set
// (amAutomate), effSetProgram the new program (amUpdateDisplay); the text and
// chunk opcodes build strings and streams. An entry that takes the lock waits
// for it one block at most. On the audio thread, the exceptions to "must not":
// a block longer than effSetBlockSize announced grows, once, the scratch of an
// accumulating call without an accumulating event and that of the queue
// pass-through mode; a process call sends the MIDI events queued during it to
// the host (amProcessEvents), and queueing a system-exclusive dump copies it.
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
