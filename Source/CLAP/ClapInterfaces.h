// Binary interface between a CLAP host and a plug-in: the library's entry, the
// plug-in factory, the plug-in and host records, processing (audio buffers,
// events in a block) and the extensions our binding offers or asks for (audio
// ports, parameters, state, GUI, latency, timers, file descriptors, thread
// check). Layouts, function order, ids and values follow the published
// interface, version 1.2; the static_asserts at the end pin the layouts that
// cross the boundary on x86-64 (Linux and Windows share them).
#pragma once

#include <cstddef>
#include <cstdint>

// Windows' 32-bit convention would be __cdecl; x86-64 has one convention only.
#if defined(_WIN32) && !defined(_WIN64)
#define CLAP_CALL __cdecl
#else
#define CLAP_CALL
#endif

using TClapId = std::uint32_t;
inline constexpr TClapId kClapInvalidId = UINT32_MAX;

// Fixed text sizes, terminating zero included.
inline constexpr std::size_t kClapNameSize = 256;
inline constexpr std::size_t kClapPathSize = 1024;

// Version ------------------------------------------------------------------------------------------------------------

struct TClapVersion {
  std::uint32_t Major;
  std::uint32_t Minor;
  std::uint32_t Revision;
};

// The version we declare; any 1.x is compatible with it.
inline constexpr TClapVersion kClapVersion = {1, 2, 0};

constexpr bool ClapVersionIsCompatible(const TClapVersion& Version) { return Version.Major >= 1; }

// Entry and factory --------------------------------------------------------------------------------------------------

struct TClapHost;
struct TClapPlugin;

// The record the library exports under kClapEntrySymbol.
struct TClapPluginEntry {
  TClapVersion ClapVersion;
  bool(CLAP_CALL* Init)(const char* PluginPath);
  void(CLAP_CALL* Deinit)();
  const void*(CLAP_CALL* GetFactory)(const char* FactoryId);
};

inline constexpr char kClapEntrySymbol[] = "clap_entry";

struct TClapPluginDescriptor {
  TClapVersion ClapVersion;
  const char* Id;
  const char* Name;
  const char* Vendor;
  const char* Url;
  const char* ManualUrl;
  const char* SupportUrl;
  const char* Version;
  const char* Description;
  const char* const* Features;  // null-terminated
};

inline constexpr char kClapPluginFeatureAudioEffect[] = "audio-effect";
inline constexpr char kClapPluginFeatureCompressor[] = "compressor";
inline constexpr char kClapPluginFeatureStereo[] = "stereo";

inline constexpr char kClapPluginFactoryId[] = "clap.plugin-factory";

struct TClapPluginFactory {
  std::uint32_t(CLAP_CALL* GetPluginCount)(const TClapPluginFactory* Factory);
  const TClapPluginDescriptor*(CLAP_CALL* GetPluginDescriptor)(const TClapPluginFactory* Factory, std::uint32_t Index);
  const TClapPlugin*(CLAP_CALL* CreatePlugin)(const TClapPluginFactory* Factory, const TClapHost* Host,
                                              const char* PluginId);
};

// Host record --------------------------------------------------------------------------------------------------------

struct TClapHost {
  TClapVersion ClapVersion;
  void* HostData;  // the host's own
  const char* Name;
  const char* Vendor;
  const char* Url;
  const char* Version;
  const void*(CLAP_CALL* GetExtension)(const TClapHost* Host, const char* ExtensionId);
  void(CLAP_CALL* RequestRestart)(const TClapHost* Host);
  void(CLAP_CALL* RequestProcess)(const TClapHost* Host);
  void(CLAP_CALL* RequestCallback)(const TClapHost* Host);
};

// Events -------------------------------------------------------------------------------------------------------------

// Every event starts with this header; Size covers the whole event.
struct TClapEventHeader {
  std::uint32_t Size;
  std::uint32_t Time;  // sample offset in the block
  std::uint16_t SpaceId;
  std::uint16_t Type;
  std::uint32_t Flags;
};

inline constexpr std::uint16_t kClapCoreEventSpaceId = 0;

enum TClapEventFlag : std::uint32_t { cefIsLive = 1 << 0, cefDontRecord = 1 << 1 };

// The core event types we use, with their published values.
enum TClapEventType : std::uint16_t { cetParamValue = 5, cetParamGestureBegin = 7, cetParamGestureEnd = 8 };

struct TClapEventParamValue {
  TClapEventHeader Header;
  TClapId ParamId;
  void* Cookie;  // the parameter info's, or null
  // The note, port, channel and key addressed; -1 for all.
  std::int32_t NoteId;
  std::int16_t PortIndex;
  std::int16_t Channel;
  std::int16_t Key;
  double Value;
};

struct TClapEventParamGesture {
  TClapEventHeader Header;
  TClapId ParamId;
};

// Sorted by time; the list owns its events.
struct TClapInputEvents {
  void* Ctx;  // the list's own
  std::uint32_t(CLAP_CALL* Size)(const TClapInputEvents* List);
  const TClapEventHeader*(CLAP_CALL* Get)(const TClapInputEvents* List, std::uint32_t Index);
};

// TryPush copies the event; false when it could not.
struct TClapOutputEvents {
  void* Ctx;
  bool(CLAP_CALL* TryPush)(const TClapOutputEvents* List, const TClapEventHeader* Event);
};

// Processing ---------------------------------------------------------------------------------------------------------

struct TClapAudioBuffer {
  float** Data32;  // one of the two is set
  double** Data64;
  std::uint32_t ChannelCount;
  std::uint32_t Latency;
  std::uint64_t ConstantMask;  // bit n: channel n holds one value throughout
};

struct TClapEventTransport;  // passed through, never read: a free-running host passes null

struct TClapProcess {
  std::int64_t SteadyTime;  // -1 when the host has none
  std::uint32_t FramesCount;
  const TClapEventTransport* Transport;
  const TClapAudioBuffer* AudioInputs;
  TClapAudioBuffer* AudioOutputs;
  std::uint32_t AudioInputsCount;
  std::uint32_t AudioOutputsCount;
  const TClapInputEvents* InEvents;
  const TClapOutputEvents* OutEvents;
};

enum TClapProcessStatus : std::int32_t {
  cpsError = 0,
  cpsContinue = 1,
  cpsContinueIfNotQuiet = 2,
  cpsTail = 3,
  cpsSleep = 4
};

// Plug-in record -----------------------------------------------------------------------------------------------------

struct TClapPlugin {
  const TClapPluginDescriptor* Desc;
  void* PluginData;  // the plug-in's own
  bool(CLAP_CALL* Init)(const TClapPlugin* Plugin);
  void(CLAP_CALL* Destroy)(const TClapPlugin* Plugin);
  bool(CLAP_CALL* Activate)(const TClapPlugin* Plugin, double SampleRate, std::uint32_t MinFramesCount,
                            std::uint32_t MaxFramesCount);
  void(CLAP_CALL* Deactivate)(const TClapPlugin* Plugin);
  bool(CLAP_CALL* StartProcessing)(const TClapPlugin* Plugin);
  void(CLAP_CALL* StopProcessing)(const TClapPlugin* Plugin);
  void(CLAP_CALL* Reset)(const TClapPlugin* Plugin);
  TClapProcessStatus(CLAP_CALL* Process)(const TClapPlugin* Plugin, const TClapProcess* Process);
  const void*(CLAP_CALL* GetExtension)(const TClapPlugin* Plugin, const char* Id);
  void(CLAP_CALL* OnMainThread)(const TClapPlugin* Plugin);
};

// Audio ports --------------------------------------------------------------------------------------------------------

inline constexpr char kClapExtAudioPorts[] = "clap.audio-ports";
inline constexpr char kClapPortStereo[] = "stereo";

enum TClapAudioPortFlag : std::uint32_t {
  capIsMain = 1 << 0,
  capSupports64Bits = 1 << 1,
  capPrefers64Bits = 1 << 2,
  capRequiresCommonSampleSize = 1 << 3
};

struct TClapAudioPortInfo {
  TClapId Id;
  char Name[kClapNameSize];
  std::uint32_t Flags;  // TClapAudioPortFlag
  std::uint32_t ChannelCount;
  const char* PortType;  // kClapPortStereo, or null
  TClapId InPlacePair;   // kClapInvalidId: none
};

struct TClapPluginAudioPorts {
  std::uint32_t(CLAP_CALL* Count)(const TClapPlugin* Plugin, bool IsInput);
  bool(CLAP_CALL* Get)(const TClapPlugin* Plugin, std::uint32_t Index, bool IsInput, TClapAudioPortInfo* Info);
};

// Parameters ---------------------------------------------------------------------------------------------------------

inline constexpr char kClapExtParams[] = "clap.params";

enum TClapParamInfoFlag : std::uint32_t {
  cpfIsStepped = 1 << 0,
  cpfIsPeriodic = 1 << 1,
  cpfIsHidden = 1 << 2,
  cpfIsReadonly = 1 << 3,
  cpfIsBypass = 1 << 4,
  cpfIsAutomatable = 1 << 5,
  cpfIsAutomatablePerNoteId = 1 << 6,
  cpfIsAutomatablePerKey = 1 << 7,
  cpfIsAutomatablePerChannel = 1 << 8,
  cpfIsAutomatablePerPort = 1 << 9,
  cpfIsModulatable = 1 << 10,
  cpfIsModulatablePerNoteId = 1 << 11,
  cpfIsModulatablePerKey = 1 << 12,
  cpfIsModulatablePerChannel = 1 << 13,
  cpfIsModulatablePerPort = 1 << 14,
  cpfRequiresProcess = 1 << 15,
  cpfIsEnum = 1 << 16  // also stepped
};

struct TClapParamInfo {
  TClapId Id;           // stable for the life of the plug-in
  std::uint32_t Flags;  // TClapParamInfoFlag
  void* Cookie;
  char Name[kClapNameSize];
  char Module[kClapPathSize];  // "/"-separated group path
  double MinValue;
  double MaxValue;
  double DefaultValue;
};

struct TClapPluginParams {
  std::uint32_t(CLAP_CALL* Count)(const TClapPlugin* Plugin);
  bool(CLAP_CALL* GetInfo)(const TClapPlugin* Plugin, std::uint32_t ParamIndex, TClapParamInfo* ParamInfo);
  bool(CLAP_CALL* GetValue)(const TClapPlugin* Plugin, TClapId ParamId, double* OutValue);
  bool(CLAP_CALL* ValueToText)(const TClapPlugin* Plugin, TClapId ParamId, double Value, char* OutBuffer,
                               std::uint32_t OutBufferCapacity);
  bool(CLAP_CALL* TextToValue)(const TClapPlugin* Plugin, TClapId ParamId, const char* ParamValueText,
                               double* OutValue);
  // Parameter events outside processing; never while process runs.
  void(CLAP_CALL* Flush)(const TClapPlugin* Plugin, const TClapInputEvents* In, const TClapOutputEvents* Out);
};

enum TClapParamRescanFlag : std::uint32_t { cprValues = 1 << 0, cprText = 1 << 1, cprInfo = 1 << 2, cprAll = 1 << 3 };

enum TClapParamClearFlag : std::uint32_t { cpcAll = 1 << 0, cpcAutomations = 1 << 1, cpcModulations = 1 << 2 };

struct TClapHostParams {
  void(CLAP_CALL* Rescan)(const TClapHost* Host, std::uint32_t Flags);                  // TClapParamRescanFlag
  void(CLAP_CALL* Clear)(const TClapHost* Host, TClapId ParamId, std::uint32_t Flags);  // TClapParamClearFlag
  void(CLAP_CALL* RequestFlush)(const TClapHost* Host);
};

// State --------------------------------------------------------------------------------------------------------------

inline constexpr char kClapExtState[] = "clap.state";

// Read and Write move up to Size bytes and return how many; 0 is the end, -1 an error.
struct TClapIStream {
  void* Ctx;
  std::int64_t(CLAP_CALL* Read)(const TClapIStream* Stream, void* Buffer, std::uint64_t Size);
};

struct TClapOStream {
  void* Ctx;
  std::int64_t(CLAP_CALL* Write)(const TClapOStream* Stream, const void* Buffer, std::uint64_t Size);
};

struct TClapPluginState {
  bool(CLAP_CALL* Save)(const TClapPlugin* Plugin, const TClapOStream* Stream);
  bool(CLAP_CALL* Load)(const TClapPlugin* Plugin, const TClapIStream* Stream);
};

// GUI ----------------------------------------------------------------------------------------------------------------

inline constexpr char kClapExtGui[] = "clap.gui";
inline constexpr char kClapWindowApiX11[] = "x11";
inline constexpr char kClapWindowApiWin32[] = "win32";

struct TClapWindow {
  const char* Api;  // kClapWindowApiX11 or kClapWindowApiWin32
  union {
    unsigned long X11;  // an X window id (the published type, 32 bits on Windows)
    void* Win32;        // an HWND
    void* Ptr;
  };
};

struct TClapGuiResizeHints {
  bool CanResizeHorizontally;
  bool CanResizeVertically;
  bool PreserveAspectRatio;
  std::uint32_t AspectRatioWidth;
  std::uint32_t AspectRatioHeight;
};

struct TClapPluginGui {
  bool(CLAP_CALL* IsApiSupported)(const TClapPlugin* Plugin, const char* Api, bool IsFloating);
  bool(CLAP_CALL* GetPreferredApi)(const TClapPlugin* Plugin, const char** Api, bool* IsFloating);
  bool(CLAP_CALL* Create)(const TClapPlugin* Plugin, const char* Api, bool IsFloating);
  void(CLAP_CALL* Destroy)(const TClapPlugin* Plugin);
  bool(CLAP_CALL* SetScale)(const TClapPlugin* Plugin, double Scale);
  bool(CLAP_CALL* GetSize)(const TClapPlugin* Plugin, std::uint32_t* Width, std::uint32_t* Height);
  bool(CLAP_CALL* CanResize)(const TClapPlugin* Plugin);
  bool(CLAP_CALL* GetResizeHints)(const TClapPlugin* Plugin, TClapGuiResizeHints* Hints);
  bool(CLAP_CALL* AdjustSize)(const TClapPlugin* Plugin, std::uint32_t* Width, std::uint32_t* Height);
  bool(CLAP_CALL* SetSize)(const TClapPlugin* Plugin, std::uint32_t Width, std::uint32_t Height);
  bool(CLAP_CALL* SetParent)(const TClapPlugin* Plugin, const TClapWindow* Window);
  bool(CLAP_CALL* SetTransient)(const TClapPlugin* Plugin, const TClapWindow* Window);
  void(CLAP_CALL* SuggestTitle)(const TClapPlugin* Plugin, const char* Title);
  bool(CLAP_CALL* Show)(const TClapPlugin* Plugin);
  bool(CLAP_CALL* Hide)(const TClapPlugin* Plugin);
};

// The host's side of an editor; a fixed-size embedded one needs none of it, but hosts offer it.
struct TClapHostGui {
  void(CLAP_CALL* ResizeHintsChanged)(const TClapHost* Host);
  bool(CLAP_CALL* RequestResize)(const TClapHost* Host, std::uint32_t Width, std::uint32_t Height);
  bool(CLAP_CALL* RequestShow)(const TClapHost* Host);
  bool(CLAP_CALL* RequestHide)(const TClapHost* Host);
  void(CLAP_CALL* Closed)(const TClapHost* Host, bool WasDestroyed);  // a floating window's
};

// Latency ------------------------------------------------------------------------------------------------------------

inline constexpr char kClapExtLatency[] = "clap.latency";

struct TClapPluginLatency {
  std::uint32_t(CLAP_CALL* Get)(const TClapPlugin* Plugin);  // in frames
};

// A plug-in whose latency changed while active tells the host so.
struct TClapHostLatency {
  void(CLAP_CALL* Changed)(const TClapHost* Host);
};

// Timers and file descriptors on the host's main thread --------------------------------------------------------------

inline constexpr char kClapExtTimerSupport[] = "clap.timer-support";

struct TClapPluginTimerSupport {
  void(CLAP_CALL* OnTimer)(const TClapPlugin* Plugin, TClapId TimerId);
};

struct TClapHostTimerSupport {
  bool(CLAP_CALL* RegisterTimer)(const TClapHost* Host, std::uint32_t PeriodMs, TClapId* TimerId);
  bool(CLAP_CALL* UnregisterTimer)(const TClapHost* Host, TClapId TimerId);
};

inline constexpr char kClapExtPosixFdSupport[] = "clap.posix-fd-support";

enum TClapPosixFdFlag : std::uint32_t { cfdRead = 1 << 0, cfdWrite = 1 << 1, cfdError = 1 << 2 };

struct TClapPluginPosixFdSupport {
  void(CLAP_CALL* OnFd)(const TClapPlugin* Plugin, int Fd, std::uint32_t Flags);  // TClapPosixFdFlag
};

struct TClapHostPosixFdSupport {
  bool(CLAP_CALL* RegisterFd)(const TClapHost* Host, int Fd, std::uint32_t Flags);
  bool(CLAP_CALL* ModifyFd)(const TClapHost* Host, int Fd, std::uint32_t Flags);
  bool(CLAP_CALL* UnregisterFd)(const TClapHost* Host, int Fd);
};

// Thread check -------------------------------------------------------------------------------------------------------

inline constexpr char kClapExtThreadCheck[] = "clap.thread-check";

struct TClapHostThreadCheck {
  bool(CLAP_CALL* IsMainThread)(const TClapHost* Host);
  bool(CLAP_CALL* IsAudioThread)(const TClapHost* Host);
};

// Layout checks for x86-64, the targets we build: hosts and plug-ins read these fields at fixed offsets. ------------

static_assert(sizeof(void*) == 8, "the layouts below are those of x86-64");
static_assert(sizeof(bool) == 1);

static_assert(sizeof(TClapVersion) == 12);
static_assert(offsetof(TClapPluginEntry, Init) == 16 && offsetof(TClapPluginEntry, GetFactory) == 32);
static_assert(sizeof(TClapPluginEntry) == 40);
static_assert(offsetof(TClapPluginDescriptor, Id) == 16 && offsetof(TClapPluginDescriptor, Vendor) == 32);
static_assert(offsetof(TClapPluginDescriptor, Features) == 80 && sizeof(TClapPluginDescriptor) == 88);
static_assert(offsetof(TClapPluginFactory, CreatePlugin) == 16 && sizeof(TClapPluginFactory) == 24);

static_assert(offsetof(TClapHost, HostData) == 16 && offsetof(TClapHost, Name) == 24);
static_assert(offsetof(TClapHost, GetExtension) == 56 && offsetof(TClapHost, RequestCallback) == 80);
static_assert(sizeof(TClapHost) == 88);

static_assert(sizeof(TClapEventHeader) == 16);
static_assert(offsetof(TClapEventHeader, SpaceId) == 8 && offsetof(TClapEventHeader, Flags) == 12);
static_assert(offsetof(TClapEventParamValue, ParamId) == 16 && offsetof(TClapEventParamValue, Cookie) == 24);
static_assert(offsetof(TClapEventParamValue, NoteId) == 32 && offsetof(TClapEventParamValue, Key) == 40);
static_assert(offsetof(TClapEventParamValue, Value) == 48 && sizeof(TClapEventParamValue) == 56);
static_assert(offsetof(TClapEventParamGesture, ParamId) == 16 && sizeof(TClapEventParamGesture) == 20);
static_assert(offsetof(TClapInputEvents, Get) == 16 && sizeof(TClapInputEvents) == 24);
static_assert(offsetof(TClapOutputEvents, TryPush) == 8 && sizeof(TClapOutputEvents) == 16);

static_assert(offsetof(TClapAudioBuffer, ChannelCount) == 16 && offsetof(TClapAudioBuffer, ConstantMask) == 24);
static_assert(sizeof(TClapAudioBuffer) == 32);
static_assert(offsetof(TClapProcess, FramesCount) == 8 && offsetof(TClapProcess, Transport) == 16);
static_assert(offsetof(TClapProcess, AudioInputs) == 24 && offsetof(TClapProcess, AudioOutputs) == 32);
static_assert(offsetof(TClapProcess, AudioInputsCount) == 40 && offsetof(TClapProcess, AudioOutputsCount) == 44);
static_assert(offsetof(TClapProcess, InEvents) == 48 && offsetof(TClapProcess, OutEvents) == 56);
static_assert(sizeof(TClapProcess) == 64);

static_assert(offsetof(TClapPlugin, Init) == 16 && offsetof(TClapPlugin, Reset) == 64);
static_assert(offsetof(TClapPlugin, Process) == 72 && offsetof(TClapPlugin, OnMainThread) == 88);
static_assert(sizeof(TClapPlugin) == 96);

static_assert(offsetof(TClapAudioPortInfo, Name) == 4 && offsetof(TClapAudioPortInfo, Flags) == 260);
static_assert(offsetof(TClapAudioPortInfo, ChannelCount) == 264 && offsetof(TClapAudioPortInfo, PortType) == 272);
static_assert(offsetof(TClapAudioPortInfo, InPlacePair) == 280 && sizeof(TClapAudioPortInfo) == 288);
static_assert(sizeof(TClapPluginAudioPorts) == 16);

static_assert(offsetof(TClapParamInfo, Flags) == 4 && offsetof(TClapParamInfo, Cookie) == 8);
static_assert(offsetof(TClapParamInfo, Name) == 16 && offsetof(TClapParamInfo, Module) == 272);
static_assert(offsetof(TClapParamInfo, MinValue) == 1296 && offsetof(TClapParamInfo, DefaultValue) == 1312);
static_assert(sizeof(TClapParamInfo) == 1320);
static_assert(offsetof(TClapPluginParams, Flush) == 40 && sizeof(TClapPluginParams) == 48);
static_assert(sizeof(TClapHostParams) == 24);

static_assert(offsetof(TClapIStream, Read) == 8 && sizeof(TClapIStream) == 16);
static_assert(offsetof(TClapOStream, Write) == 8 && sizeof(TClapOStream) == 16);
static_assert(sizeof(TClapPluginState) == 16);

static_assert(offsetof(TClapWindow, X11) == 8 && offsetof(TClapWindow, Win32) == 8 && sizeof(TClapWindow) == 16);
static_assert(offsetof(TClapGuiResizeHints, AspectRatioWidth) == 4 && sizeof(TClapGuiResizeHints) == 12);
static_assert(offsetof(TClapPluginGui, SetParent) == 80 && offsetof(TClapPluginGui, Hide) == 112);
static_assert(sizeof(TClapPluginGui) == 120 && sizeof(TClapHostGui) == 40);

static_assert(sizeof(TClapPluginLatency) == 8 && sizeof(TClapHostLatency) == 8);
static_assert(sizeof(TClapPluginTimerSupport) == 8 && sizeof(TClapHostTimerSupport) == 16);
static_assert(sizeof(TClapPluginPosixFdSupport) == 8 && sizeof(TClapHostPosixFdSupport) == 24);
static_assert(sizeof(TClapHostThreadCheck) == 16);
