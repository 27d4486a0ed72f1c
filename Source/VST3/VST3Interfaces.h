// Binary interface between a VST 3 host and a plug-in module: the basic types
// and result codes, interface and class ids, the module's entry points and its
// factory, the component with its audio processor, the edit controller with its
// parameters, the editor view and the Linux run loop, the streams, parameter
// queues and messages exchanged through them, and the category strings. Layouts
// and vtable orders follow the published interface; the static_asserts at the
// end pin the sizes and offsets of the records that cross the boundary.
//
// Every interface is a class of pure virtual functions and nothing else, in the
// published order, derived from FUnknown alone or from one other interface, so
// its vtable is the published one with the C++ ABI of Linux and of Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// 32-bit Windows uses __stdcall for every interface function and entry point;
// x86-64 has one calling convention.
#if defined(_WIN32) && !defined(_WIN64)
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

namespace Vst3 {

// Basic types.
using TInt16 = std::int16_t;
using TInt32 = std::int32_t;
using TInt64 = std::int64_t;
using TUInt32 = std::uint32_t;
using TUInt64 = std::uint64_t;
using TResult = TInt32;
using TBool = std::uint8_t;
using TChar16 = char16_t;  // UTF-16 code unit
using TString128 = TChar16[128];
using TIDString = const char*;  // zero-terminated 8-bit id or type string
using TUID = char[16];

using TParamID = TUInt32;
using TParamValue = double;  // normalised, 0 ... 1
using TUnitID = TInt32;
using TSampleRate = double;
using TSample32 = float;
using TSample64 = double;
using TSpeakerArrangement = TUInt64;  // bit n: speaker n
using TMediaType = TInt32;
using TBusDirection = TInt32;
using TBusType = TInt32;
using TIoMode = TInt32;
using TKnobMode = TInt32;
using TAttrID = const char*;
using TFileDescriptor = int;
using TTimerInterval = TUInt64;  // milliseconds

// Result codes: COM's values on Windows, small numbers elsewhere.
#ifdef _WIN32
enum : TResult {
  kNoInterface = static_cast<TResult>(0x80004002),
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = static_cast<TResult>(0x80070057),
  kNotImplemented = static_cast<TResult>(0x80004001),
  kInternalError = static_cast<TResult>(0x80004005),
  kNotInitialized = static_cast<TResult>(0x8000FFFF),
  kOutOfMemory = static_cast<TResult>(0x8007000E)
};
#else
enum : TResult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6
};
#endif

// Interface and class ids are published as four 32-bit words. On Windows their
// 16 bytes are those of the COM GUID with the same text: the first word and the
// two halves of the second little-endian, the rest big-endian. Elsewhere all four
// words are big-endian.
enum class TUidByteOrder { Plain, Com };
#ifdef _WIN32
inline constexpr TUidByteOrder kUidByteOrder = TUidByteOrder::Com;
#else
inline constexpr TUidByteOrder kUidByteOrder = TUidByteOrder::Plain;
#endif

struct TFUID {
  TUID Bytes;

  static constexpr TFUID FromWords(TUInt32 W1, TUInt32 W2, TUInt32 W3, TUInt32 W4,
                                   TUidByteOrder Order = kUidByteOrder) {
    TFUID Id{};
    const TUInt32 Words[4] = {W1, W2, W3, W4};
    for (int i = 0; i < 16; ++i) Id.Bytes[i] = static_cast<char>(Words[i / 4] >> (24 - 8 * (i % 4)));
    if (Order == TUidByteOrder::Com) {
      std::swap(Id.Bytes[0], Id.Bytes[3]);
      std::swap(Id.Bytes[1], Id.Bytes[2]);
      std::swap(Id.Bytes[4], Id.Bytes[5]);
      std::swap(Id.Bytes[6], Id.Bytes[7]);
    }
    return Id;
  }
  // The same 16 bytes as an id a caller passes in (a TUID argument decays to its first byte).
  constexpr bool Is(const char* Other) const {
    for (int i = 0; i < 16; ++i)
      if (Bytes[i] != Other[i]) return false;
    return true;
  }
  constexpr bool operator==(const TFUID&) const = default;
};

// The interfaces. Each names its id Iid. Objects count their references: an
// interface returned by QueryInterface or CreateInstance is the caller's to
// Release; plain arguments are borrowed for the call.
class FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
  virtual TResult VST3_CALL QueryInterface(const TUID InterfaceId, void** Object) = 0;
  virtual TUInt32 VST3_CALL AddRef() = 0;
  virtual TUInt32 VST3_CALL Release() = 0;

 protected:
  ~FUnknown() = default;
};

class IPluginBase : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
  // Context is the host's IHostApplication.
  virtual TResult VST3_CALL Initialize(FUnknown* Context) = 0;
  virtual TResult VST3_CALL Terminate() = 0;

 protected:
  ~IPluginBase() = default;
};

// The factory's description of its vendor.
struct TFactoryInfo {
  enum TFactoryFlag : TInt32 {
    ffNoFlags = 0,
    ffClassesDiscardable = 1 << 0,
    ffLicenseCheck = 1 << 1,
    ffComponentNonDiscardable = 1 << 3,
    ffUnicode = 1 << 4
  };
  char Vendor[64];
  char Url[256];
  char Email[128];
  TInt32 Flags;
};

inline constexpr TInt32 kManyInstances = 0x7FFFFFFF;  // a class's cardinality

struct TClassInfo {
  TUID Cid;
  TInt32 Cardinality;
  char Category[32];
  char Name[64];
};

// Class flags of an audio module class (TClassInfo2::ClassFlags).
enum TComponentFlag : TUInt32 { cfDistributable = 1 << 0, cfSimpleModeSupported = 1 << 1 };

struct TClassInfo2 {
  TUID Cid;
  TInt32 Cardinality;
  char Category[32];
  char Name[64];
  TUInt32 ClassFlags;
  char SubCategories[128];  // "|"-separated, e.g. "Fx|Dynamics"
  char Vendor[64];
  char Version[64];
  char SdkVersion[64];
};

struct TClassInfoW {
  TUID Cid;
  TInt32 Cardinality;
  char Category[32];
  TChar16 Name[64];
  TUInt32 ClassFlags;
  char SubCategories[128];
  TChar16 Vendor[64];
  TChar16 Version[64];
  TChar16 SdkVersion[64];
};

class IPluginFactory : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
  virtual TResult VST3_CALL GetFactoryInfo(TFactoryInfo* Info) = 0;
  virtual TInt32 VST3_CALL CountClasses() = 0;
  // The published getClassInfo; numbered because <windows.h> makes a macro of GetClassInfo.
  virtual TResult VST3_CALL GetClassInfo1(TInt32 Index, TClassInfo* Info) = 0;
  virtual TResult VST3_CALL CreateInstance(TIDString ClassId, TIDString InterfaceId, void** Object) = 0;

 protected:
  ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
  virtual TResult VST3_CALL GetClassInfo2(TInt32 Index, TClassInfo2* Info) = 0;

 protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
  virtual TResult VST3_CALL GetClassInfoUnicode(TInt32 Index, TClassInfoW* Info) = 0;
  virtual TResult VST3_CALL SetHostContext(FUnknown* Context) = 0;

 protected:
  ~IPluginFactory3() = default;
};

// The module's entry points, exported with C linkage under these names.
inline constexpr const char* kGetPluginFactoryName = "GetPluginFactory";
inline constexpr const char* kModuleEntryName = "ModuleEntry";  // Linux: after loading, with the library handle
inline constexpr const char* kModuleExitName = "ModuleExit";    // Linux: before unloading
inline constexpr const char* kInitDllName = "InitDll";          // Windows: after loading
inline constexpr const char* kExitDllName = "ExitDll";          // Windows: before unloading
using TGetPluginFactoryFunc = IPluginFactory*(VST3_CALL*)();
using TModuleEntryFunc = bool (*)(void* SharedLibraryHandle);
using TModuleExitFunc = bool (*)();
using TInitDllFunc = bool (*)();
using TExitDllFunc = bool (*)();

// Class categories (TClassInfo::Category) and sub-categories (TClassInfo2::SubCategories).
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";
inline constexpr const char* kPlugTypeFx = "Fx";
inline constexpr const char* kPlugTypeFxDynamics = "Fx|Dynamics";
inline constexpr const char* kPlugTypeStereo = "Stereo";

// The byte stream of component and controller states.
enum TSeekMode : TInt32 { smSeekSet = 0, smSeekCur = 1, smSeekEnd = 2 };

class IBStream : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
  // The counts may be null; a read or write may do fewer bytes than asked.
  virtual TResult VST3_CALL Read(void* Buffer, TInt32 NumBytes, TInt32* NumBytesRead) = 0;
  virtual TResult VST3_CALL Write(void* Buffer, TInt32 NumBytes, TInt32* NumBytesWritten) = 0;
  virtual TResult VST3_CALL Seek(TInt64 Position, TInt32 Mode, TInt64* Result) = 0;
  virtual TResult VST3_CALL Tell(TInt64* Position) = 0;

 protected:
  ~IBStream() = default;
};

// Buses.
enum TMediaTypes : TMediaType { mtAudio = 0, mtEvent = 1 };
enum TBusDirections : TBusDirection { bdInput = 0, bdOutput = 1 };
enum TBusTypes : TBusType { btMain = 0, btAux = 1 };
enum TIoModes : TIoMode { imSimple = 0, imAdvanced = 1, imOfflineProcessing = 2 };

struct TBusInfo {
  enum TBusFlag : TUInt32 { bfDefaultActive = 1 << 0, bfIsControlVoltage = 1 << 1 };
  TMediaType MediaType;
  TBusDirection Direction;
  TInt32 ChannelCount;
  TString128 Name;
  TBusType BusType;
  TUInt32 Flags;
};

struct TRoutingInfo {
  TMediaType MediaType;
  TInt32 BusIndex;
  TInt32 Channel;  // -1: all
};

// Speakers and the arrangements of a stereo plug-in.
inline constexpr TSpeakerArrangement kSpeakerL = 1 << 0;
inline constexpr TSpeakerArrangement kSpeakerR = 1 << 1;
inline constexpr TSpeakerArrangement kArrEmpty = 0;
inline constexpr TSpeakerArrangement kArrStereo = kSpeakerL | kSpeakerR;

class IComponent : public IPluginBase {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  // Writes the class id of the controller; fails when the component is its own controller.
  virtual TResult VST3_CALL GetControllerClassId(TUID ClassId) = 0;
  virtual TResult VST3_CALL SetIoMode(TIoMode Mode) = 0;
  virtual TInt32 VST3_CALL GetBusCount(TMediaType Type, TBusDirection Direction) = 0;
  virtual TResult VST3_CALL GetBusInfo(TMediaType Type, TBusDirection Direction, TInt32 Index, TBusInfo& Bus) = 0;
  virtual TResult VST3_CALL GetRoutingInfo(TRoutingInfo& InInfo, TRoutingInfo& OutInfo) = 0;
  virtual TResult VST3_CALL ActivateBus(TMediaType Type, TBusDirection Direction, TInt32 Index, TBool State) = 0;
  virtual TResult VST3_CALL SetActive(TBool State) = 0;
  virtual TResult VST3_CALL SetState(IBStream* State) = 0;
  virtual TResult VST3_CALL GetState(IBStream* State) = 0;

 protected:
  ~IComponent() = default;
};

// Processing.
enum TProcessModes : TInt32 { pmRealtime = 0, pmPrefetch = 1, pmOffline = 2 };
enum TSymbolicSampleSizes : TInt32 { sssSample32 = 0, sssSample64 = 1 };
inline constexpr TUInt32 kNoTail = 0;

struct TProcessSetup {
  TInt32 ProcessMode;
  TInt32 SymbolicSampleSize;
  TInt32 MaxSamplesPerBlock;
  TSampleRate SampleRate;
};

// The channels of one bus for one block.
struct TAudioBusBuffers {
  TInt32 NumChannels;
  TUInt64 SilenceFlags;  // bit n: channel n is all zeros
  union {
    TSample32** ChannelBuffers32;
    TSample64** ChannelBuffers64;
  };
};

class IParameterChanges;
class IEventList;
struct TProcessContext;  // transport and tempo; not read by this system

struct TProcessData {
  TInt32 ProcessMode;
  TInt32 SymbolicSampleSize;
  TInt32 NumSamples;
  TInt32 NumInputs;  // buses
  TInt32 NumOutputs;
  TAudioBusBuffers* Inputs;
  TAudioBusBuffers* Outputs;
  IParameterChanges* InputParameterChanges;
  IParameterChanges* OutputParameterChanges;
  IEventList* InputEvents;
  IEventList* OutputEvents;
  TProcessContext* ProcessContext;
};

class IAudioProcessor : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
  virtual TResult VST3_CALL SetBusArrangements(TSpeakerArrangement* Inputs, TInt32 NumIns, TSpeakerArrangement* Outputs,
                                               TInt32 NumOuts) = 0;
  virtual TResult VST3_CALL GetBusArrangement(TBusDirection Direction, TInt32 Index,
                                              TSpeakerArrangement& Arrangement) = 0;
  virtual TResult VST3_CALL CanProcessSampleSize(TInt32 SymbolicSampleSize) = 0;
  virtual TUInt32 VST3_CALL GetLatencySamples() = 0;
  virtual TResult VST3_CALL SetupProcessing(TProcessSetup& Setup) = 0;
  virtual TResult VST3_CALL SetProcessing(TBool State) = 0;
  virtual TResult VST3_CALL Process(TProcessData& Data) = 0;
  virtual TUInt32 VST3_CALL GetTailSamples() = 0;

 protected:
  ~IAudioProcessor() = default;
};

// Asked once between initialisation and activation: the process-context fields the processor reads.
class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
  virtual TUInt32 VST3_CALL GetProcessContextRequirements() = 0;

 protected:
  ~IProcessContextRequirements() = default;
};

// One parameter's changes in a block: points at sample offsets, in increasing order.
class IParamValueQueue : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
  virtual TParamID VST3_CALL GetParameterId() = 0;
  virtual TInt32 VST3_CALL GetPointCount() = 0;
  virtual TResult VST3_CALL GetPoint(TInt32 Index, TInt32& SampleOffset, TParamValue& Value) = 0;
  virtual TResult VST3_CALL AddPoint(TInt32 SampleOffset, TParamValue Value, TInt32& Index) = 0;

 protected:
  ~IParamValueQueue() = default;
};

// The changes of all parameters in a block, a queue per parameter.
class IParameterChanges : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
  virtual TInt32 VST3_CALL GetParameterCount() = 0;
  virtual IParamValueQueue* VST3_CALL GetParameterData(TInt32 Index) = 0;
  virtual IParamValueQueue* VST3_CALL AddParameterData(const TParamID& Id, TInt32& Index) = 0;

 protected:
  ~IParameterChanges() = default;
};

struct TEvent;  // note and data events; this system has no event bus

class IEventList : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
  virtual TInt32 VST3_CALL GetEventCount() = 0;
  virtual TResult VST3_CALL GetEvent(TInt32 Index, TEvent& Event) = 0;
  virtual TResult VST3_CALL AddEvent(TEvent& Event) = 0;

 protected:
  ~IEventList() = default;
};

// Parameters.
struct TParameterInfo {
  enum TParameterFlag : TInt32 {
    pfNoFlags = 0,
    pfCanAutomate = 1 << 0,
    pfIsReadOnly = 1 << 1,
    pfIsWrapAround = 1 << 2,
    pfIsList = 1 << 3,
    pfIsHidden = 1 << 4,
    pfIsProgramChange = 1 << 15,
    pfIsBypass = 1 << 16
  };
  TParamID Id;
  TString128 Title;
  TString128 ShortTitle;
  TString128 Units;
  TInt32 StepCount;  // 0: continuous; n: n + 1 discrete values
  TParamValue DefaultNormalizedValue;
  TUnitID UnitId;
  TInt32 Flags;
};

// What the controller asks the host to reload (IComponentHandler::RestartComponent).
enum TRestartFlag : TInt32 {
  rfReloadComponent = 1 << 0,
  rfIoChanged = 1 << 1,
  rfParamValuesChanged = 1 << 2,
  rfLatencyChanged = 1 << 3,
  rfParamTitlesChanged = 1 << 4
};

// The host's side of the controller: edits from the editor, for automation and for the processor.
class IComponentHandler : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
  virtual TResult VST3_CALL BeginEdit(TParamID Id) = 0;
  virtual TResult VST3_CALL PerformEdit(TParamID Id, TParamValue ValueNormalized) = 0;
  virtual TResult VST3_CALL EndEdit(TParamID Id) = 0;
  virtual TResult VST3_CALL RestartComponent(TInt32 Flags) = 0;

 protected:
  ~IComponentHandler() = default;
};

// The editor view.
struct TViewRect {
  TInt32 Left;
  TInt32 Top;
  TInt32 Right;
  TInt32 Bottom;
};

inline constexpr const char* kViewTypeEditor = "editor";  // IEditController::CreateView
inline constexpr const char* kPlatformTypeHWND = "HWND";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

class IPlugView;

class IPlugFrame : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
  virtual TResult VST3_CALL ResizeView(IPlugView* View, TViewRect* NewSize) = 0;

 protected:
  ~IPlugFrame() = default;
};

class IPlugView : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
  virtual TResult VST3_CALL IsPlatformTypeSupported(TIDString Type) = 0;
  // Parent: an X11 window id or an HWND, as Type says.
  virtual TResult VST3_CALL Attached(void* Parent, TIDString Type) = 0;
  virtual TResult VST3_CALL Removed() = 0;
  virtual TResult VST3_CALL OnWheel(float Distance) = 0;
  virtual TResult VST3_CALL OnKeyDown(TChar16 Key, TInt16 KeyCode, TInt16 Modifiers) = 0;
  virtual TResult VST3_CALL OnKeyUp(TChar16 Key, TInt16 KeyCode, TInt16 Modifiers) = 0;
  virtual TResult VST3_CALL GetSize(TViewRect* Size) = 0;
  virtual TResult VST3_CALL OnSize(TViewRect* NewSize) = 0;
  virtual TResult VST3_CALL OnFocus(TBool State) = 0;
  virtual TResult VST3_CALL SetFrame(IPlugFrame* Frame) = 0;
  virtual TResult VST3_CALL CanResize() = 0;
  virtual TResult VST3_CALL CheckSizeConstraint(TViewRect* Rect) = 0;

 protected:
  ~IPlugView() = default;
};

// The host's run loop on Linux, found on the plug frame: the view's X events
// (a readable file descriptor) and its timers are served from the host's thread.
class IEventHandler : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
  virtual void VST3_CALL OnFDIsSet(TFileDescriptor Fd) = 0;

 protected:
  ~IEventHandler() = default;
};

class ITimerHandler : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
  virtual void VST3_CALL OnTimer() = 0;

 protected:
  ~ITimerHandler() = default;
};

class IRunLoop : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
  virtual TResult VST3_CALL RegisterEventHandler(IEventHandler* Handler, TFileDescriptor Fd) = 0;
  virtual TResult VST3_CALL UnregisterEventHandler(IEventHandler* Handler) = 0;
  virtual TResult VST3_CALL RegisterTimer(ITimerHandler* Handler, TTimerInterval Milliseconds) = 0;
  virtual TResult VST3_CALL UnregisterTimer(ITimerHandler* Handler) = 0;

 protected:
  ~IRunLoop() = default;
};

// The controller: parameters, their texts and values, the controller's own state, the view.
class IEditController : public IPluginBase {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
  // The component's state, for the controller to bring its parameters in line.
  virtual TResult VST3_CALL SetComponentState(IBStream* State) = 0;
  virtual TResult VST3_CALL SetState(IBStream* State) = 0;
  virtual TResult VST3_CALL GetState(IBStream* State) = 0;
  virtual TInt32 VST3_CALL GetParameterCount() = 0;
  virtual TResult VST3_CALL GetParameterInfo(TInt32 ParamIndex, TParameterInfo& Info) = 0;
  virtual TResult VST3_CALL GetParamStringByValue(TParamID Id, TParamValue ValueNormalized, TString128 String) = 0;
  virtual TResult VST3_CALL GetParamValueByString(TParamID Id, TChar16* String, TParamValue& ValueNormalized) = 0;
  virtual TParamValue VST3_CALL NormalizedParamToPlain(TParamID Id, TParamValue ValueNormalized) = 0;
  virtual TParamValue VST3_CALL PlainParamToNormalized(TParamID Id, TParamValue PlainValue) = 0;
  virtual TParamValue VST3_CALL GetParamNormalized(TParamID Id) = 0;
  virtual TResult VST3_CALL SetParamNormalized(TParamID Id, TParamValue Value) = 0;
  virtual TResult VST3_CALL SetComponentHandler(IComponentHandler* Handler) = 0;
  // Name: kViewTypeEditor. The view is the caller's to release.
  virtual IPlugView* VST3_CALL CreateView(TIDString Name) = 0;

 protected:
  ~IEditController() = default;
};

enum TKnobModes : TKnobMode { kmCircularMode = 0, kmRelativCircularMode = 1, kmLinearMode = 2 };

class IEditController2 : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
  virtual TResult VST3_CALL SetKnobMode(TKnobMode Mode) = 0;
  virtual TResult VST3_CALL OpenHelp(TBool OnlyCheck) = 0;
  virtual TResult VST3_CALL OpenAboutBox(TBool OnlyCheck) = 0;

 protected:
  ~IEditController2() = default;
};

// Messages between a component and its controller when they are two objects.
class IAttributeList : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
  virtual TResult VST3_CALL SetInt(TAttrID Id, TInt64 Value) = 0;
  virtual TResult VST3_CALL GetInt(TAttrID Id, TInt64& Value) = 0;
  virtual TResult VST3_CALL SetFloat(TAttrID Id, double Value) = 0;
  virtual TResult VST3_CALL GetFloat(TAttrID Id, double& Value) = 0;
  virtual TResult VST3_CALL SetString(TAttrID Id, const TChar16* String) = 0;
  virtual TResult VST3_CALL GetString(TAttrID Id, TChar16* String, TUInt32 SizeInBytes) = 0;
  virtual TResult VST3_CALL SetBinary(TAttrID Id, const void* Data, TUInt32 SizeInBytes) = 0;
  virtual TResult VST3_CALL GetBinary(TAttrID Id, const void*& Data, TUInt32& SizeInBytes) = 0;

 protected:
  ~IAttributeList() = default;
};

class IMessage : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
  virtual TIDString VST3_CALL GetMessageID() = 0;
  virtual void VST3_CALL SetMessageID(TIDString Id) = 0;
  virtual IAttributeList* VST3_CALL GetAttributes() = 0;

 protected:
  ~IMessage() = default;
};

class IConnectionPoint : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
  virtual TResult VST3_CALL Connect(IConnectionPoint* Other) = 0;
  virtual TResult VST3_CALL Disconnect(IConnectionPoint* Other) = 0;
  virtual TResult VST3_CALL Notify(IMessage* Message) = 0;

 protected:
  ~IConnectionPoint() = default;
};

// The host object passed to IPluginBase::Initialize.
class IHostApplication : public FUnknown {
 public:
  static constexpr TFUID Iid = TFUID::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
  virtual TResult VST3_CALL GetName(TString128 Name) = 0;
  // Creates a host object (IMessage, IAttributeList) for the plug-in.
  virtual TResult VST3_CALL CreateInstance(TUID ClassId, TUID InterfaceId, void** Object) = 0;

 protected:
  ~IHostApplication() = default;
};

// Layout checks, the same on x86-64 Linux and Windows: the records hosts and plug-ins exchange.
static_assert(sizeof(TChar16) == 2 && sizeof(TBool) == 1 && sizeof(TUID) == 16);
static_assert(sizeof(TFactoryInfo) == 452 && offsetof(TFactoryInfo, Url) == 64 &&
              offsetof(TFactoryInfo, Email) == 320 && offsetof(TFactoryInfo, Flags) == 448);
static_assert(sizeof(TClassInfo) == 116 && offsetof(TClassInfo, Cardinality) == 16 &&
              offsetof(TClassInfo, Category) == 20 && offsetof(TClassInfo, Name) == 52);
static_assert(sizeof(TClassInfo2) == 440 && offsetof(TClassInfo2, ClassFlags) == 116 &&
              offsetof(TClassInfo2, SubCategories) == 120 && offsetof(TClassInfo2, Vendor) == 248 &&
              offsetof(TClassInfo2, Version) == 312 && offsetof(TClassInfo2, SdkVersion) == 376);
static_assert(sizeof(TClassInfoW) == 696 && offsetof(TClassInfoW, Name) == 52 &&
              offsetof(TClassInfoW, ClassFlags) == 180 && offsetof(TClassInfoW, SubCategories) == 184 &&
              offsetof(TClassInfoW, Vendor) == 312 && offsetof(TClassInfoW, Version) == 440 &&
              offsetof(TClassInfoW, SdkVersion) == 568);
static_assert(sizeof(TBusInfo) == 276 && offsetof(TBusInfo, ChannelCount) == 8 && offsetof(TBusInfo, Name) == 12 &&
              offsetof(TBusInfo, BusType) == 268 && offsetof(TBusInfo, Flags) == 272);
static_assert(sizeof(TRoutingInfo) == 12);
static_assert(sizeof(TProcessSetup) == 24 && offsetof(TProcessSetup, MaxSamplesPerBlock) == 8 &&
              offsetof(TProcessSetup, SampleRate) == 16);
static_assert(sizeof(TAudioBusBuffers) == 24 && offsetof(TAudioBusBuffers, SilenceFlags) == 8 &&
              offsetof(TAudioBusBuffers, ChannelBuffers32) == 16 && offsetof(TAudioBusBuffers, ChannelBuffers64) == 16);
static_assert(sizeof(TProcessData) == 80 && offsetof(TProcessData, NumOutputs) == 16 &&
              offsetof(TProcessData, Inputs) == 24 && offsetof(TProcessData, InputParameterChanges) == 40 &&
              offsetof(TProcessData, InputEvents) == 56 && offsetof(TProcessData, ProcessContext) == 72);
static_assert(sizeof(TParameterInfo) == 792 && offsetof(TParameterInfo, Title) == 4 &&
              offsetof(TParameterInfo, ShortTitle) == 260 && offsetof(TParameterInfo, Units) == 516 &&
              offsetof(TParameterInfo, StepCount) == 772 && offsetof(TParameterInfo, DefaultNormalizedValue) == 776 &&
              offsetof(TParameterInfo, UnitId) == 784 && offsetof(TParameterInfo, Flags) == 788);
static_assert(sizeof(TViewRect) == 16 && offsetof(TViewRect, Bottom) == 12);

// Id checks: IPluginFactory is {7A4D811C-5211-4A1F-AED9-D2EE0B43BF9F} in both byte orders.
static_assert(TFUID::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F, TUidByteOrder::Plain) ==
              TFUID{{'\x7A', '\x4D', '\x81', '\x1C', '\x52', '\x11', '\x4A', '\x1F', '\xAE', '\xD9', '\xD2', '\xEE',
                     '\x0B', '\x43', '\xBF', '\x9F'}});
static_assert(TFUID::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F, TUidByteOrder::Com) ==
              TFUID{{'\x1C', '\x81', '\x4D', '\x7A', '\x11', '\x52', '\x1F', '\x4A', '\xAE', '\xD9', '\xD2', '\xEE',
                     '\x0B', '\x43', '\xBF', '\x9F'}});

}  // namespace Vst3
