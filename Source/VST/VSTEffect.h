// Binary interface between a VST 2.4 host and an effect: the effect record, the
// dispatcher and audio-master opcodes, flags, can-dos, categories, and the
// records exchanged through them. Layouts follow the published interface; the
// static_asserts below pin the sizes and offsets hosts rely on.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

using TVstInt32 = std::int32_t;
using TVstIntPtr = std::intptr_t;

struct TVSTEffect;

using TAudioMasterCallback = TVstIntPtr(VST_CALL*)(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index,
                                                   TVstIntPtr Value, void* Ptr, float Opt);
using TDispatcherFunc = TVstIntPtr(VST_CALL*)(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                              void* Ptr, float Opt);
using TProcessAudioFunc = void(VST_CALL*)(TVSTEffect* Effect, float** Inputs, float** Outputs, TVstInt32 SampleFrames);
using TProcessDoubleFunc = void(VST_CALL*)(TVSTEffect* Effect, double** Inputs, double** Outputs,
                                           TVstInt32 SampleFrames);
using TSetParameterFunc = void(VST_CALL*)(TVSTEffect* Effect, TVstInt32 Index, float Value);
using TGetParameterFunc = float(VST_CALL*)(TVSTEffect* Effect, TVstInt32 Index);

// The 'VstP' magic every effect record carries.
inline constexpr TVstInt32 kEffectMagic = 0x56737450;

// The effect record handed to the host.
struct TVSTEffect {
  TVstInt32 Magic;
  TDispatcherFunc Dispatcher;
  TProcessAudioFunc Process;  // accumulating
  TSetParameterFunc SetParameter;
  TGetParameterFunc GetParameter;
  TVstInt32 numPrograms;
  TVstInt32 numParams;
  TVstInt32 numInputs;
  TVstInt32 numOutputs;
  TVstInt32 EffectFlags;
  TVstIntPtr ReservedForHost;
  TVstIntPtr Resvd2;
  TVstInt32 InitialDelay;
  TVstInt32 RealQualities;
  TVstInt32 OffQualities;
  float IORatio;
  void* AudioEffectPtr;
  void* User;
  TVstInt32 UniqueID;
  TVstInt32 Version;
  TProcessAudioFunc Process32Replacing;
  TProcessDoubleFunc Process64Replacing;
  char Future[56];
};

// Dispatcher opcodes 0...79 in their published order: X(value, name without "eff").
// clang-format off
#define OMBREL_DISPATCHER_OPCODES(X)                                                                         \
  X(0, Open) X(1, Close) X(2, SetProgram) X(3, GetProgram) X(4, SetProgramName) X(5, GetProgramName)         \
  X(6, GetParamLabel) X(7, GetParamDisplay) X(8, GetParamName) X(9, GetVu) X(10, SetSampleRate)              \
  X(11, SetBlockSize) X(12, MainsChanged) X(13, EditGetRect) X(14, EditOpen) X(15, EditClose)                \
  X(16, EditDraw) X(17, EditMouse) X(18, EditKey) X(19, EditIdle) X(20, EditTop) X(21, EditSleep)            \
  X(22, Identify) X(23, GetChunk) X(24, SetChunk) X(25, ProcessEvents) X(26, CanBeAutomated)                 \
  X(27, String2Parameter) X(28, GetNumProgramCategories) X(29, GetProgramNameIndexed) X(30, CopyProgram)     \
  X(31, ConnectInput) X(32, ConnectOutput) X(33, GetInputProperties) X(34, GetOutputProperties)              \
  X(35, GetPlugCategory) X(36, GetCurrentPosition) X(37, GetDestinationBuffer) X(38, OfflineNotify)          \
  X(39, OfflinePrepare) X(40, OfflineRun) X(41, ProcessVarIo) X(42, SetSpeakerArrangement)                   \
  X(43, SetBlockSizeAndSampleRate) X(44, SetBypass) X(45, GetEffectName) X(46, GetErrorText)                 \
  X(47, GetVendorString) X(48, GetProductString) X(49, GetVendorVersion) X(50, VendorSpecific)               \
  X(51, CanDo) X(52, GetTailSize) X(53, Idle) X(54, GetIcon) X(55, SetViewPosition)                          \
  X(56, GetParameterProperties) X(57, KeysRequired) X(58, GetVstVersion) X(59, EditKeyDown)                  \
  X(60, EditKeyUp) X(61, SetEditKnobMode) X(62, GetMidiProgramName) X(63, GetCurrentMidiProgram)             \
  X(64, GetMidiProgramCategory) X(65, HasMidiProgramsChanged) X(66, GetMidiKeyName) X(67, BeginSetProgram)   \
  X(68, EndSetProgram) X(69, GetSpeakerArrangement) X(70, ShellGetNextPlugin) X(71, StartProcess)            \
  X(72, StopProcess) X(73, SetTotalSampleToProcess) X(74, SetPanLaw) X(75, BeginLoadBank)                    \
  X(76, BeginLoadProgram) X(77, SetProcessPrecision) X(78, GetNumMidiInputChannels)                          \
  X(79, GetNumMidiOutputChannels)
// clang-format on

enum TDispatcherOpcode : TVstInt32 {
#define OMBREL_OPCODE_ENUM(Value, Name) eff##Name = Value,
  OMBREL_DISPATCHER_OPCODES(OMBREL_OPCODE_ENUM)
#undef OMBREL_OPCODE_ENUM
};
inline constexpr int kDispatcherOpcodeCount = 80;

enum TAudioMasterOpcode : TVstInt32 {
  amAutomate = 0,
  amVersion,
  amCurrentId,
  amIdle,
  amPinConnected,
  amUnused,
  amWantMidi,
  amGetTime,
  amProcessEvents,
  amSetTime,
  amTempoAt,
  amGetNumAutomatableParameters,
  amGetParameterQuantization,
  amIOChanged,
  amNeedIdle,
  amSizeWindow,
  amGetSampleRate,
  amGetBlockSize,
  amGetInputLatency,
  amGetOutputLatency,
  amGetPreviousPlug,
  amGetNextPlug,
  amWillReplaceOrAccumulate,
  amGetCurrentProcessLevel,
  amGetAutomationState,
  amOfflineStart,
  amOfflineRead,
  amOfflineWrite,
  amOfflineGetCurrentPass,
  amOfflineGetCurrentMetaPass,
  amSetOutputSampleRate,
  amGetOutputSpeakerArrangement,
  amGetVendorString,
  amGetProductString,
  amGetVendorVersion,
  amVendorSpecific,
  amSetIcon,
  amCanDo,
  amGetLanguage,
  amOpenWindow,
  amCloseWindow,
  amGetDirectory,
  amUpdateDisplay,
  amBeginEdit,
  amEndEdit,
  amOpenFileSelector,
  amCloseFileSelector,
  amEditFile,
  amGetChunkFile,
  amGetInputSpeakerArrangement
};
static_assert(amGetProductString == 33 && amUpdateDisplay == 42 && amGetInputSpeakerArrangement == 49);

// Effect flags; bit n of the record's flags field stands for member n.
enum TEffFlag : int {
  effFlagsHasEditor = 0,
  effFlagsHasClip,
  effFlagsHasVu,
  effFlagsCanMono,
  effFlagsCanReplacing,
  effFlagsProgramChunks,
  effFlagsUnused1,
  effFlagsUnused2,
  effFlagsIsSynth,
  effFlagsNoSoundInStop,
  effFlagsExtIsAsync,
  effFlagsExtHasBuffer,
  effFlagsCanDoubleReplacing
};

// Can-do capabilities; bit n of CanDos stands for member n.
enum TVstCanDo : int {
  vcdSendVstEvents = 0,
  vcdSendVstMidiEvent,
  vcdSendVstTimeInfo,
  vcdReceiveVstEvents,
  vcdReceiveVstMidiEvent,
  vcdReceiveVstTimeInfo,
  vcdOffline,
  vcdPlugAsChannelInsert,
  vcdPlugAsSend,
  vcdMixDryWet,
  vcdNoRealTime,
  vcdMultipass,
  vcdMetapass,
  vcd1in1out,
  vcd1in2out,
  vcd2in1out,
  vcd2in2out,
  vcd2in4out,
  vcd4in2out,
  vcd4in4out,
  vcd4in8out,
  vcd8in4out,
  vcd8in8out,
  vcdMidiProgramNames,
  vcdLiveWithoutToolbar,
  vcdConformsToWindowRules,
  vcdBypass,
  vcdCockosExtension,
  vcdChainPluginAPI
};
inline constexpr int kVstCanDoCount = 29;

enum TVstPluginCategory : TVstInt32 {
  vpcUnknown = 0,
  vpcEffect,
  vpcSynth,
  vpcAnalysis,
  vpcMastering,
  vpcSpacializer,
  vpcRoomFx,
  vpcSurroundFx,
  vpcRestoration,
  vpcOfflineProcess,
  vpcShell,
  vpcGenerator
};

enum TProcessPrecision : TVstInt32 { pp32 = 0, pp64 = 1 };

enum TVstPanLawType : TVstInt32 { plLinear = 0, plEqualPower = 1 };

// Pin properties (effGetInputProperties / effGetOutputProperties).
enum TVstPinPropertiesFlag : TVstInt32 { vppIsActive = 1, vppIsStereo = 2, vppUseSpeaker = 4 };
inline constexpr int kVstMaxLabelLen = 64;
inline constexpr int kVstMaxShortLabelLen = 8;

struct TVstPinProperties {
  char Caption[kVstMaxLabelLen];
  TVstInt32 Flags;
  TVstInt32 ArrangementType;
  char ShortLabel[kVstMaxShortLabelLen];
  char Future[48];
};

// Parameter properties (effGetParameterProperties).
enum TVstParameterPropertiesFlag : TVstInt32 {
  ppfParameterIsSwitch = 1 << 0,
  ppfParameterUsesIntegerMinMax = 1 << 1,
  ppfParameterUsesFloatStep = 1 << 2,
  ppfParameterUsesIntStep = 1 << 3,
  ppfParameterSupportsDisplayIndex = 1 << 4,
  ppfParameterSupportsDisplayCategory = 1 << 5,
  ppfParameterCanRamp = 1 << 6
};
inline constexpr int kVstMaxCategLabelLen = 24;

struct TVstParameterProperties {
  float StepFloat;
  float SmallStepFloat;
  float LargeStepFloat;
  char Caption[kVstMaxLabelLen];
  TVstInt32 Flags;
  TVstInt32 MinInteger;
  TVstInt32 MaxInteger;
  TVstInt32 StepInteger;
  TVstInt32 LargeStepInteger;
  char ShortLabel[kVstMaxShortLabelLen];
  std::int16_t DisplayIndex;
  std::int16_t Category;
  std::int16_t NumParametersInCategory;
  std::int16_t Reserved;
  char CategoryLabel[kVstMaxCategLabelLen];
  char Future[16];
};

// Events (effProcessEvents, amProcessEvents).
enum TVSTEventType : TVstInt32 { etNone = 0, etMidi, etAudio, etVideo, etParameter, etTrigger, etSysEx };

struct TVstEvent {
  TVstInt32 EventType;
  TVstInt32 ByteSize;  // of the event minus the first two fields
  TVstInt32 DeltaFrames;
  TVstInt32 Flags;
  char Data[16];
};

struct TVstMidiEvent {
  TVstInt32 EventType;
  TVstInt32 ByteSize;
  TVstInt32 DeltaFrames;
  TVstInt32 Flags;
  TVstInt32 NoteLength;
  TVstInt32 NoteOffset;
  std::uint8_t MidiData[4];
  std::int8_t Detune;
  std::uint8_t NoteOffVelocity;
  std::uint8_t Reserved1;
  std::uint8_t Reserved2;
};

struct TVstMidiSysExEvent {
  TVstInt32 EventType;
  TVstInt32 ByteSize;
  TVstInt32 DeltaFrames;
  TVstInt32 Flags;
  TVstInt32 DumpBytes;
  TVstIntPtr Resvd1;
  char* SysExDump;
  TVstIntPtr Resvd2;
};

// The published list has a variable-length tail; hosts allocate as many slots as they pass.
struct TVstEvents {
  TVstInt32 NumEvents;
  TVstIntPtr Reserved;
  TVstEvent* Events[2];
};

// Patch-chunk information (effBeginLoadBank / effBeginLoadProgram).
struct TVstPatchChunkInfo {
  TVstInt32 Version;
  TVstInt32 PluginUniqueID;
  TVstInt32 PluginVersion;
  TVstInt32 NumElements;
  char Future[48];
};

// Editor rectangle (effEditGetRect).
struct ERect {
  std::int16_t Top;
  std::int16_t Left;
  std::int16_t Bottom;
  std::int16_t Right;
};

// Key code (effEditKeyDown / effEditKeyUp).
struct TVstKeyCode {
  TVstInt32 Character;
  std::uint8_t VirtualKey;
  std::uint8_t Modifier;
};

// Offline task record; the dispatcher steps through consecutive records of it.
struct TVstOfflineTaskRecord {
  char ProcessName[96];
  double ReadPosition;
  double WritePosition;
  TVstInt32 ReadCount;
  TVstInt32 WriteCount;
  TVstInt32 SizeInputBuffer;
  TVstInt32 SizeOutputBuffer;
  void* InputBuffer;
  void* OutputBuffer;
  double PositionToProcessFrom;
  double NumFramesToProcess;
  double MaxFramesToWrite;
  void* ExtraBuffer;
  TVstInt32 Value;
  TVstInt32 Index;
  double NumFramesInSourceFile;
  double SourceSampleRate;
  double DestinationSampleRate;
  TVstInt32 NumSourceChannels;
  TVstInt32 NumDestinationChannels;
  TVstInt32 SourceFormat;
  TVstInt32 DestinationFormat;
  char OutputText[512];
  double Progress;
  TVstInt32 ProgressMode;
  char ProgressText[100];
  TVstInt32 Flags;
  TVstInt32 ReturnValue;
  void* HostOwned;
  void* PlugOwned;
  char Future[1024];
};

// Host records the framework passes through without looking inside.
struct TVstAudioFile;
struct TVstVariableIo;
struct TVstSpeakerArrangement;

// Layout checks: hosts read these fields at fixed offsets.
static_assert(offsetof(TVSTEffect, Magic) == 0);
static_assert(offsetof(TVSTEffect, Dispatcher) == sizeof(void*));
static_assert(offsetof(TVSTEffect, numPrograms) == 5 * sizeof(void*));
static_assert(offsetof(TVSTEffect, EffectFlags) == 5 * sizeof(void*) + 16);
static_assert(offsetof(TVSTEffect, ReservedForHost) == (sizeof(void*) == 8 ? 64 : 40));
static_assert(offsetof(TVSTEffect, InitialDelay) == (sizeof(void*) == 8 ? 80 : 48));
static_assert(offsetof(TVSTEffect, IORatio) == (sizeof(void*) == 8 ? 92 : 60));
static_assert(offsetof(TVSTEffect, AudioEffectPtr) == (sizeof(void*) == 8 ? 96 : 64));
static_assert(offsetof(TVSTEffect, User) == (sizeof(void*) == 8 ? 104 : 68));
static_assert(offsetof(TVSTEffect, UniqueID) == (sizeof(void*) == 8 ? 112 : 72));
static_assert(offsetof(TVSTEffect, Process32Replacing) == (sizeof(void*) == 8 ? 120 : 80));
static_assert(offsetof(TVSTEffect, Process64Replacing) == (sizeof(void*) == 8 ? 128 : 84));
static_assert(sizeof(TVSTEffect) == (sizeof(void*) == 8 ? 192 : 144));
static_assert(sizeof(TVstPinProperties) == 128);
static_assert(offsetof(TVstPinProperties, Flags) == 64 && offsetof(TVstPinProperties, ShortLabel) == 72);
static_assert(sizeof(TVstParameterProperties) == 152);
static_assert(offsetof(TVstParameterProperties, Flags) == 76);
static_assert(offsetof(TVstParameterProperties, DisplayIndex) == 104);
static_assert(offsetof(TVstParameterProperties, CategoryLabel) == 112);
static_assert(sizeof(TVstEvent) == 32 && sizeof(TVstMidiEvent) == 32);
static_assert(offsetof(TVstMidiEvent, MidiData) == 24);
static_assert(sizeof(TVstMidiSysExEvent) == (sizeof(void*) == 8 ? 48 : 32));
static_assert(offsetof(TVstEvents, Events) == 2 * sizeof(void*));
static_assert(sizeof(TVstPatchChunkInfo) == 64 && offsetof(TVstPatchChunkInfo, PluginUniqueID) == 4);
static_assert(sizeof(ERect) == 8);
static_assert(sizeof(TVstKeyCode) == 8 && offsetof(TVstKeyCode, VirtualKey) == 4);
