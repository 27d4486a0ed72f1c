// The library's CLAP entry: the exported clap_entry, the factory with its one
// plug-in, and the record of every extension the plug-in offers. Each function
// finds its instance through the plug-in record, has its thread checked in
// builds that check threads (ClapThreadCheck.h), forwards to the instance and
// lets no exception reach the host (it answers false, 0 or an error).
//
// Threads. Nothing here creates a thread. "The lock" is the module's one lock
// (the VST 2.4 entries' table in VST/RecordEntries.h says what holds it).
//
// Entry                               Thread          Lock                            Must not
// ----------------------------------  --------------  ------------------------------  ----------------------------
// factory.create_plugin,              main            none                            -
//   plugin.init (builds, opens the                    while making the DSP objects
//   module), plugin.destroy
// plugin.activate, deactivate         main            while the DSP objects take      -
//                                                     the rate; the reset's
// plugin.start_processing,            audio           none                            allocate, call the host
//   stop_processing
// plugin.reset                        audio           while the amplifier resets      allocate, call the host
// plugin.process                      audio           per piece of the block, and in  allocate, call the host,
//                                                     each event's parameter handler  wait but for the lock
// params.count, get_info, get_value   main            none                            -
// params.value_to_text                main            a second module's, which only   -
//                                                     formats values
// params.text_to_value                main            none (no text is read: false,   -
//                                                     as effString2Parameter answers)
// params.flush                        audio while     each event's parameter handler  as plugin.process while
//                                     processing,                                     processing
//                                     else main
// state.save, state.load              main            load: each value's handler      -
// gui.*, timer_support.on_timer,      main (the       none; an edit's parameter       touch the editor on another
//   posix_fd_support.on_fd            editor's)       handler takes it                thread
// audio_ports.*, latency.get          main            none                            -
//
// The editor's edits reach the host from the main thread's edit queue
// (ClapEditQueue.h) by the audio thread's process or a flush; when not
// processing, the plug-in asks for the flush (params.request_flush, main thread).
#include <cstring>
#include <new>

#include "CLAP/ClapInterfaces.h"
#include "ClapPlugin.h"
#include "VST/PluginDescription.h"

namespace {

constexpr const char* kFeatures[] = {kClapPluginFeatureAudioEffect, kClapPluginFeatureCompressor,
                                     kClapPluginFeatureStereo, nullptr};

// Hosts take an unset text better blank than null.
const char* OrBlank(const char* Text) { return Text ? Text : ""; }

// The plug-in as the factory lists it, from the description every format's listing comes from.
const TClapPluginDescriptor& Descriptor() {
  static const TClapPluginDescriptor Descriptor = [] {
    const TPluginDescription& Plugin = PluginDescription();
    return TClapPluginDescriptor{.ClapVersion = kClapVersion,
                                 .Id = Plugin.PluginURI,
                                 .Name = Plugin.Name,
                                 .Vendor = OrBlank(Plugin.Vendor),
                                 .Url = "",
                                 .ManualUrl = "",
                                 .SupportUrl = "",
                                 .Version = OrBlank(Plugin.Version),
                                 .Description = OrBlank(Plugin.Summary),
                                 .Features = kFeatures};
  }();
  return Descriptor;
}

// Runs Call on the plug-in's instance after its thread check; Failure when there is none or Call raises.
template <TClapEntry Entry, typename TResult, typename TCall>
TResult Forward(const TClapPlugin* Plugin, TResult Failure, TCall Call) noexcept {
  if (!Plugin || !Plugin->PluginData) return Failure;
  try {
    TClapPluginInstance& Instance = TClapPluginInstance::Of(Plugin);
    Instance.CheckThread(Entry);
    return Call(Instance);
  } catch (...) {
    return Failure;
  }
}

template <TClapEntry Entry, typename TCall>
void ForwardVoid(const TClapPlugin* Plugin, TCall Call) noexcept {
  Forward<Entry>(Plugin, false, [&](TClapPluginInstance& Instance) {
    Call(Instance);
    return true;
  });
}

using E = TClapEntry;
using I = TClapPluginInstance;

// Audio ports: one stereo port each way, 64-bit capable.
std::uint32_t CLAP_CALL AudioPortsCount(const TClapPlugin* Plugin, bool) {
  return Forward<E::AudioPortsCount>(Plugin, 0u, [](I&) { return 1u; });
}

bool CLAP_CALL AudioPortsGet(const TClapPlugin* Plugin, std::uint32_t Index, bool IsInput, TClapAudioPortInfo* Info) {
  return Forward<E::AudioPortsGet>(Plugin, false, [&](I&) {
    if (Index != 0 || !Info) return false;
    *Info = TClapAudioPortInfo{};
    Info->Id = 0;
    std::strcpy(Info->Name, IsInput ? "Stereo In" : "Stereo Out");
    Info->Flags = capIsMain | capSupports64Bits;
    Info->ChannelCount = 2;
    Info->PortType = kClapPortStereo;
    Info->InPlacePair = kClapInvalidId;
    return true;
  });
}

constexpr TClapPluginAudioPorts kAudioPorts = {AudioPortsCount, AudioPortsGet};

std::uint32_t CLAP_CALL ParamsCount(const TClapPlugin* Plugin) {
  return Forward<E::ParamsCount>(Plugin, 0u, [](I& Instance) { return Instance.ParamCount(); });
}

bool CLAP_CALL ParamsGetInfo(const TClapPlugin* Plugin, std::uint32_t Index, TClapParamInfo* Info) {
  return Forward<E::ParamsGetInfo>(Plugin, false,
                                   [&](I& Instance) { return Info && Instance.ParamInfo(Index, *Info); });
}

bool CLAP_CALL ParamsGetValue(const TClapPlugin* Plugin, TClapId Id, double* Value) {
  return Forward<E::ParamsGetValue>(Plugin, false,
                                    [&](I& Instance) { return Value && Instance.ParamValue(Id, *Value); });
}

bool CLAP_CALL ParamsValueToText(const TClapPlugin* Plugin, TClapId Id, double Value, char* Buffer,
                                 std::uint32_t Capacity) {
  return Forward<E::ParamsValueToText>(Plugin, false,
                                       [&](I& Instance) { return Instance.ValueToText(Id, Value, Buffer, Capacity); });
}

bool CLAP_CALL ParamsTextToValue(const TClapPlugin* Plugin, TClapId, const char*, double*) {
  return Forward<E::ParamsTextToValue>(Plugin, false, [](I&) { return false; });
}

void CLAP_CALL ParamsFlush(const TClapPlugin* Plugin, const TClapInputEvents* In, const TClapOutputEvents* Out) {
  ForwardVoid<E::ParamsFlush>(Plugin, [&](I& Instance) { Instance.Flush(In, Out); });
}

constexpr TClapPluginParams kParams = {ParamsCount,       ParamsGetInfo,     ParamsGetValue,
                                       ParamsValueToText, ParamsTextToValue, ParamsFlush};

bool CLAP_CALL StateSave(const TClapPlugin* Plugin, const TClapOStream* Stream) {
  return Forward<E::StateSave>(Plugin, false, [&](I& Instance) { return Stream && Instance.SaveState(*Stream); });
}

bool CLAP_CALL StateLoad(const TClapPlugin* Plugin, const TClapIStream* Stream) {
  return Forward<E::StateLoad>(Plugin, false, [&](I& Instance) { return Stream && Instance.LoadState(*Stream); });
}

constexpr TClapPluginState kState = {StateSave, StateLoad};

bool CLAP_CALL GuiIsApiSupported(const TClapPlugin* Plugin, const char* Api, bool IsFloating) {
  return Forward<E::GuiIsApiSupported>(Plugin, false, [&](I&) { return TClapEditor::IsApiSupported(Api, IsFloating); });
}

bool CLAP_CALL GuiGetPreferredApi(const TClapPlugin* Plugin, const char** Api, bool* IsFloating) {
  return Forward<E::GuiGetPreferredApi>(Plugin, false, [&](I&) {
    if (!Api || !IsFloating) return false;
    *Api = TClapEditor::PreferredApi();
    *IsFloating = false;
    return true;
  });
}

bool CLAP_CALL GuiCreate(const TClapPlugin* Plugin, const char* Api, bool IsFloating) {
  return Forward<E::GuiCreate>(Plugin, false, [&](I& Instance) { return Instance.Editor().Create(Api, IsFloating); });
}

void CLAP_CALL GuiDestroy(const TClapPlugin* Plugin) {
  ForwardVoid<E::GuiDestroy>(Plugin, [](I& Instance) { Instance.Editor().Destroy(); });
}

// The editor draws at its own pixel size.
bool CLAP_CALL GuiSetScale(const TClapPlugin* Plugin, double) {
  return Forward<E::GuiSetScale>(Plugin, false, [](I&) { return false; });
}

bool CLAP_CALL GuiGetSize(const TClapPlugin* Plugin, std::uint32_t* Width, std::uint32_t* Height) {
  return Forward<E::GuiGetSize>(
      Plugin, false, [&](I& Instance) { return Width && Height && Instance.Editor().GetSize(*Width, *Height); });
}

bool CLAP_CALL GuiCanResize(const TClapPlugin* Plugin) {
  return Forward<E::GuiCanResize>(Plugin, false, [](I&) { return false; });
}

bool CLAP_CALL GuiGetResizeHints(const TClapPlugin* Plugin, TClapGuiResizeHints*) {
  return Forward<E::GuiGetResizeHints>(Plugin, false, [](I&) { return false; });
}

bool CLAP_CALL GuiAdjustSize(const TClapPlugin* Plugin, std::uint32_t*, std::uint32_t*) {
  return Forward<E::GuiAdjustSize>(Plugin, false, [](I&) { return false; });
}

bool CLAP_CALL GuiSetSize(const TClapPlugin* Plugin, std::uint32_t Width, std::uint32_t Height) {
  return Forward<E::GuiSetSize>(Plugin, false, [&](I& Instance) { return Instance.Editor().SetSize(Width, Height); });
}

bool CLAP_CALL GuiSetParent(const TClapPlugin* Plugin, const TClapWindow* Window) {
  return Forward<E::GuiSetParent>(Plugin, false,
                                  [&](I& Instance) { return Window && Instance.Editor().SetParent(*Window); });
}

// Embedded only: there is no floating window to keep above another.
bool CLAP_CALL GuiSetTransient(const TClapPlugin* Plugin, const TClapWindow*) {
  return Forward<E::GuiSetTransient>(Plugin, false, [](I&) { return false; });
}

void CLAP_CALL GuiSuggestTitle(const TClapPlugin* Plugin, const char*) {
  ForwardVoid<E::GuiSuggestTitle>(Plugin, [](I&) {});
}

// The embedded window shows and hides with the host's parent window.
bool CLAP_CALL GuiShow(const TClapPlugin* Plugin) {
  return Forward<E::GuiShow>(Plugin, false, [](I&) { return true; });
}

bool CLAP_CALL GuiHide(const TClapPlugin* Plugin) {
  return Forward<E::GuiHide>(Plugin, false, [](I&) { return true; });
}

constexpr TClapPluginGui kGui = {GuiIsApiSupported, GuiGetPreferredApi, GuiCreate,         GuiDestroy,    GuiSetScale,
                                 GuiGetSize,        GuiCanResize,       GuiGetResizeHints, GuiAdjustSize, GuiSetSize,
                                 GuiSetParent,      GuiSetTransient,    GuiSuggestTitle,   GuiShow,       GuiHide};

std::uint32_t CLAP_CALL LatencyGet(const TClapPlugin* Plugin) {
  return Forward<E::LatencyGet>(Plugin, 0u, [](I&) { return 0u; });
}

constexpr TClapPluginLatency kLatency = {LatencyGet};

void CLAP_CALL TimerOnTimer(const TClapPlugin* Plugin, TClapId Timer) {
  ForwardVoid<E::TimerOnTimer>(Plugin, [&](I& Instance) { Instance.Editor().OnTimer(Timer); });
}

constexpr TClapPluginTimerSupport kTimerSupport = {TimerOnTimer};

void CLAP_CALL PosixFdOnFd(const TClapPlugin* Plugin, int Fd, std::uint32_t) {
  ForwardVoid<E::PosixFdOnFd>(Plugin, [&](I& Instance) { Instance.Editor().OnFd(Fd); });
}

constexpr TClapPluginPosixFdSupport kPosixFdSupport = {PosixFdOnFd};

// The plug-in record's functions.
bool CLAP_CALL PluginInit(const TClapPlugin* Plugin) {
  return Forward<E::PluginInit>(Plugin, false, [](I& Instance) { return Instance.Init(); });
}

void CLAP_CALL PluginDestroy(const TClapPlugin* Plugin) {
  ForwardVoid<E::PluginDestroy>(Plugin, [](I& Instance) { delete &Instance; });
}

bool CLAP_CALL PluginActivate(const TClapPlugin* Plugin, double SampleRate, std::uint32_t, std::uint32_t MaxFrames) {
  return Forward<E::PluginActivate>(Plugin, false,
                                    [&](I& Instance) { return Instance.Activate(SampleRate, MaxFrames); });
}

void CLAP_CALL PluginDeactivate(const TClapPlugin* Plugin) {
  ForwardVoid<E::PluginDeactivate>(Plugin, [](I& Instance) { Instance.Deactivate(); });
}

bool CLAP_CALL PluginStartProcessing(const TClapPlugin* Plugin) {
  return Forward<E::PluginStartProcessing>(Plugin, false, [](I& Instance) { return Instance.StartProcessing(); });
}

void CLAP_CALL PluginStopProcessing(const TClapPlugin* Plugin) {
  ForwardVoid<E::PluginStopProcessing>(Plugin, [](I& Instance) { Instance.StopProcessing(); });
}

void CLAP_CALL PluginReset(const TClapPlugin* Plugin) {
  ForwardVoid<E::PluginReset>(Plugin, [](I& Instance) { Instance.Reset(); });
}

TClapProcessStatus CLAP_CALL PluginProcess(const TClapPlugin* Plugin, const TClapProcess* Block) {
  return Forward<E::PluginProcess>(Plugin, cpsError,
                                   [&](I& Instance) { return Block ? Instance.Process(*Block) : cpsError; });
}

const void* CLAP_CALL PluginGetExtension(const TClapPlugin*, const char* Id) {
  if (!Id) return nullptr;
  const struct {
    const char* Id;
    const void* Extension;
  } Extensions[] = {{kClapExtAudioPorts, &kAudioPorts},
                    {kClapExtParams, &kParams},
                    {kClapExtState, &kState},
                    {kClapExtGui, &kGui},
                    {kClapExtLatency, &kLatency},
                    {kClapExtTimerSupport, &kTimerSupport},
                    {kClapExtPosixFdSupport, &kPosixFdSupport}};
  for (const auto& Extension : Extensions)
    if (std::strcmp(Id, Extension.Id) == 0) return Extension.Extension;
  return nullptr;
}

// Nothing is ever scheduled for the main thread.
void CLAP_CALL PluginOnMainThread(const TClapPlugin* Plugin) {
  ForwardVoid<E::PluginOnMainThread>(Plugin, [](I&) {});
}

constexpr TClapPlugin kPluginFunctions = {nullptr,
                                          nullptr,
                                          PluginInit,
                                          PluginDestroy,
                                          PluginActivate,
                                          PluginDeactivate,
                                          PluginStartProcessing,
                                          PluginStopProcessing,
                                          PluginReset,
                                          PluginProcess,
                                          PluginGetExtension,
                                          PluginOnMainThread};

// The factory.
std::uint32_t CLAP_CALL FactoryPluginCount(const TClapPluginFactory*) { return 1; }

const TClapPluginDescriptor* CLAP_CALL FactoryDescriptor(const TClapPluginFactory*, std::uint32_t Index) {
  return Index == 0 ? &Descriptor() : nullptr;
}

const TClapPlugin* CLAP_CALL FactoryCreatePlugin(const TClapPluginFactory*, const TClapHost* Host,
                                                 const char* PluginId) {
  if (!Host || !PluginId || std::strcmp(PluginId, Descriptor().Id) != 0 || !ClapVersionIsCompatible(Host->ClapVersion))
    return nullptr;
  auto* Instance = new (std::nothrow) TClapPluginInstance(Descriptor(), *Host, kPluginFunctions);
  return Instance ? Instance->Record() : nullptr;
}

constexpr TClapPluginFactory kFactory = {FactoryPluginCount, FactoryDescriptor, FactoryCreatePlugin};

bool CLAP_CALL EntryInit(const char*) { return true; }

void CLAP_CALL EntryDeinit() {}

const void* CLAP_CALL EntryGetFactory(const char* FactoryId) {
  return FactoryId && std::strcmp(FactoryId, kClapPluginFactoryId) == 0 ? &kFactory : nullptr;
}

}  // namespace

#if defined(_WIN32)
#define OMBREL_CLAP_EXPORT extern "C" __declspec(dllexport)
#else
#define OMBREL_CLAP_EXPORT extern "C" __attribute__((visibility("default")))
#endif

OMBREL_CLAP_EXPORT const TClapPluginEntry clap_entry = {kClapVersion, EntryInit, EntryDeinit, EntryGetFactory};
