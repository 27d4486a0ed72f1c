// The module layer that answers the host's identity and capability requests:
// names, flags, version, unique identifier, category, can-dos, pins, sample
// rate and block size, suspend and resume, bypass, and the events the plug-in
// binds to them. It also caches the host's identity strings and hosts the
// editor form in the host's window.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "VST/BasicVSTModule.h"
#include "VST/CanDo.h"
#include "VST/ChannelBuffers.h"
#include "VST/EditorForm.h"
#include "VST/ParameterChangeMarks.h"
#include "VST/ParameterEdits.h"

// An offline task handed to OnOfflinePrepare / OnOfflineRun: a view of one host record.
struct TVstOfflineTask {
  TVstOfflineTaskRecord* Record;
};

using TSampleRateChangeEvent = TEvent<void(TObject* Sender, float SampleRate)>;
using TBlockSizeChangeEvent = TEvent<void(TObject* Sender, TVstInt32 BlockSize)>;
using TGetVUEvent = TEvent<void(float& VU)>;
using TSoftBypassEvent = TEvent<void(TObject* Sender, bool isBypass)>;
using TOnConnectedEvent = TEvent<void(TObject* Sender, TVstInt32 Index, bool State)>;
using TGetPinPropertiesEvent = TEvent<bool(TObject* Sender, TVstInt32 Index, TVstPinProperties& Properties)>;
using TOfflineNotifyEvent =
    TEvent<void(TObject* Sender, TVstAudioFile* AudioFile, TVstInt32 numAudioFiles, bool Start)>;
using TOfflineTasksEvent = TEvent<void(TObject* Sender, std::span<TVstOfflineTask> OfflineTasks)>;
using TProcessVarIOEvent = TEvent<void(TObject* Sender, TVstVariableIo* varIo)>;
using TSpeakerArrangementChangedEvent =
    TEvent<void(TObject* Sender, TVstSpeakerArrangement* Input, TVstSpeakerArrangement* Output)>;
using TVendorSpecificEvent =
    TEvent<TVstInt32(TObject* Sender, TVstInt32 Index, std::int64_t Value, void* Ptr, float Float)>;
using TCanDoEvent = TEvent<TVstInt32(TObject* Sender, const std::string& CanDoText)>;
using TSetPanLawEvent = TEvent<void(TObject* Sender, TVstPanLawType LawType, float Value)>;
using TDispatcherEvent = TEvent<void(TObject* Sender, TDispatcherOpcode OpCode)>;

// Editor events. OnEditOpen may create, replace or clear the form; the module
// owns whatever form it leaves, and a form it takes away is its own to free.
using TGetEditorEvent = TEvent<void(TObject* Sender, TVSTEditorForm*& GUI, void* ParentWindow)>;
using TOnEditClose = TEvent<void(TObject* Sender, bool& DestroyForm)>;
using TOnEditGetSize = TEvent<void(TObject* Sender, std::int16_t& Width, std::int16_t& Height)>;
using TVSTKeyEvent = TEvent<void(TObject* Sender, TVstKeyCode& keyCode)>;
using TSetKnobModeEvent = TEvent<void(TObject* Sender, TVstInt32 val)>;
using TOnCheckKey = TEvent<bool(TObject* Sender, char Key)>;

// A process event: one array of channel pointers each way and the frame count.
template <typename T>
using TProcessAudioEvent = TEvent<void(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames)>;
using TProcessAudio32Event = TProcessAudioEvent<float>;
using TProcessAudio64Event = TProcessAudioEvent<double>;

class TCustomVSTModule : public TBasicVSTModule {
 public:
  explicit TCustomVSTModule(TComponent* AOwner);

  void SetAudioMaster(TAudioMasterCallback Value) override;

  // Identity.
  const std::string& EffectName() const { return FEffectName; }
  void SetEffectName(const std::string& Value);
  const std::string& ProductName() const { return FProductName; }
  void SetProductName(const std::string& Value);
  const std::string& VendorName() const { return FVendorName; }
  void SetVendorName(const std::string& Value);
  bool TruncateStrings() const { return FTruncateStrings; }
  void SetTruncateStrings(bool Value) { FTruncateStrings = Value; }
  TVstPluginCategory PlugCategory() const { return FPlugCategory; }
  void SetPlugCategory(TVstPluginCategory Value) { FPlugCategory = Value; }
  TVstCanDos CanDos() const { return FCanDos; }
  void SetCanDos(TVstCanDos Value) { FCanDos = Value; }
  TEffFlags Flags() const { return FFlags; }
  void SetFlags(TEffFlags Value);
  std::string UniqueID() const;
  void SetUniqueID(const std::string& Value);
  int VersionMajor() const { return FVersionMajor; }
  void SetVersionMajor(int Value);
  int VersionMinor() const { return FVersionMinor; }
  void SetVersionMinor(int Value);
  int VersionRelease() const { return FVersionRelease; }
  void SetVersionRelease(int Value);
  TVstInt32 VersionNumber() const { return FEffect.Version; }
  const std::string& Version() const { return FVersion; }
  void SetVersion(const std::string& Value) { FVersion = Value; }

  // Capabilities and stream properties.
  TVstInt32 TailSize() const { return FTailSize; }
  void SetTailSize(TVstInt32 Value) { FTailSize = Value; }
  bool KeysRequired() const { return FKeysRequired; }
  void SetKeysRequired(bool Value);
  TProcessPrecision ProcessPrecisition() const { return FProcessPrecisition; }
  void SetProcessPrecisition(TProcessPrecision Value) { FProcessPrecisition = Value; }
  // Set by the dispatcher's thread; read on any (a parameter handler passes it to the DSP objects).
  float SampleRate() const { return FSampleRate.load(std::memory_order_relaxed); }
  void SetSampleRate(float Value);
  TVstInt32 BlockSize() const { return FBlockSize; }
  void SetBlockSize(TVstInt32 Value);
  TVstInt32 numInputs() const { return FEffect.numInputs; }
  void SetnumInputs(TVstInt32 Value);
  TVstInt32 numOutputs() const { return FEffect.numOutputs; }
  void SetnumOutputs(TVstInt32 Value);
  TVstInt32 InitialDelay() const { return FInitialDelay; }
  void SetInitialDelay(TVstInt32 Value);
  // Record fields the framework only stores.
  TVstInt32 RealQualities() const { return FEffect.RealQualities; }
  void SetRealQualities(TVstInt32 Value) { FEffect.RealQualities = Value; }
  TVstInt32 OffQualities() const { return FEffect.OffQualities; }
  void SetOffQualities(TVstInt32 Value) { FEffect.OffQualities = Value; }
  float IORatio() const { return FEffect.IORatio; }
  void SetIORatio(float Value) { FEffect.IORatio = Value; }

  // Raise OnSuspend and OnResume, as effMainsChanged does (which on resume also asks the host for MIDI).
  void Suspend();
  void Resume();

  // Host process calls reach the effective events, on the audio thread. The replacing calls are inline,
  // so that the MIDI layer's overrides take them in without a call of their own.
  void HostCallProcess(float** Inputs, float** Outputs, TVstInt32 SampleFrames) override;
  void HostCallProcess32Replacing(float** Inputs, float** Outputs, TVstInt32 SampleFrames) override {
    if (const auto Event = FOnProcess32ReplacingEx.Load())
      Event(Inputs, Outputs, static_cast<std::uint32_t>(SampleFrames));
  }
  void HostCallProcess64Replacing(double** Inputs, double** Outputs, TVstInt32 SampleFrames) override {
    if (const auto Event = FOnProcess64ReplacingEx.Load())
      Event(Inputs, Outputs, static_cast<std::uint32_t>(SampleFrames));
  }

  // Host identity, read once and cached ("Unknown" while the host does not answer).
  const std::string& HostProduct();
  const std::string& HostVendor();
  double UpdateSampleRate();
  TVstInt32 UpdateBlockSize();

  // The events of the dispatcher handlers below, on the dispatcher call's thread (the user-interface thread).
  TNotifyEvent OnOpen, OnClose, OnSuspend, OnResume, OnStartProcess, OnStopProcess;
  TGetVUEvent OnGetVU;
  TSampleRateChangeEvent OnSampleRateChange;
  TBlockSizeChangeEvent OnBlockSizeChange;
  TSoftBypassEvent OnSoftBypass;
  TOnConnectedEvent OnInConnected, OnOutConnected;
  TGetPinPropertiesEvent OnInputProperties, OnOutputProperties;
  TOfflineNotifyEvent OnOfflineNotify;
  TOfflineTasksEvent OnOfflinePrepare, OnOfflineRun;
  TProcessVarIOEvent OnProcessVarIO;
  TSpeakerArrangementChangedEvent OnSpeakerArrangementChanged;
  TVendorSpecificEvent OnVendorSpecific;
  TCanDoEvent OnCanDo;
  TSetPanLawEvent OnSetPanLaw;
  TDispatcherEvent OnDispatcher;

  // Editor hosting. Its handlers and events run on the thread that opened the editor.
  const TEditorFormClass& EditorFormClass() const { return FEditorFormClass; }
  void SetEditorFormClass(const TEditorFormClass& Value) { FEditorFormClass = Value; }
  TVSTEditorForm* EditorForm() const { return FEditorForm; }
  // The editor wants its idle event at the next idle tick; any thread may ask.
  bool EditorNeedUpdate() const { return FEditorNeedUpdate.load(std::memory_order_acquire); }
  void SetEditorNeedUpdate(bool Value) { FEditorNeedUpdate.store(Value, std::memory_order_release); }
  void EditorPostUpdate() { SetEditorNeedUpdate(true); }
  // Parameter Index changed: the editor form hears of it at the next idle tick
  // (ParameterChanged), or, while none is open, at the first after one opens.
  // Any thread; takes no lock and allocates nothing.
  void MarkParameterChanged(int Index) { FChangedParameters.Mark(Index); }
  void MarkAllParametersChanged() { FChangedParameters.MarkAll(); }
  // Editor gestures: the editor opens the edit of parameter Index when one of its controls is grabbed and
  // closes it when the control is let go, and the host hears amBeginEdit and amEndEdit around the gesture's
  // writes (a binding of another format hears them on the host callback it gives the module). An open edit
  // opened again, or one closed that is not open, sends nothing; an edit still open when the editor form
  // goes is closed then. On the editor's thread.
  void BeginParameterEdit(int Index);
  void EndParameterEdit(int Index);
  // The Windows virtual-key code of a host key code.
  static TVstInt32 KeyCodeToVirtualKey(const TVstKeyCode& keyCode);

  TGetEditorEvent OnEditOpen;
  TOnEditClose OnEditClose;
  TOnEditGetSize OnEditGetSize;
  TNotifyEvent OnEditIdle, OnEditTop, OnEditSleep;
  TVSTKeyEvent OnEditorKeyDown, OnEditorKeyUp;
  TSetKnobModeEvent OnEditorKnobMode;
  TOnCheckKey OnCheckKey;

  // The handlers, on the dispatcher call's thread; HostCallEdit... and HostCallSetEditKnobMode on the editor's.
  TVstIntPtr HostCallOpen(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallClose(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetVu(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetSampleRate(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetBlockSize(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallMainsChanged(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallConnectInput(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallConnectOutput(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetInputProperties(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetOutputProperties(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetPlugCategory(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallOfflineNotify(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallOfflinePrepare(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallOfflineRun(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallProcessVarIo(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetSpeakerArrangement(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetBlockSizeAndSampleRate(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetBypass(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetEffectName(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetVendorString(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetProductString(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetVendorVersion(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallVendorSpecific(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallCanDo(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetTailSize(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallKeysRequired(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetVstVersion(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetCurrentMidiProgram(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetSpeakerArrangement(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallShellGetNextPlugin(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallStartProcess(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallStopProcess(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetTotalSampleToProcess(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetPanLaw(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetProcessPrecision(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditGetRect(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditOpen(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditClose(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditIdle(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditTop(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditSleep(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditKeyDown(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditKeyUp(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetEditKnobMode(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;

 protected:
  // Frees an open editor form after the destroy handler, while the module is still whole.
  void BeforeDestruction() override;
  void AfterDispatch(TDispatcherOpcode Opcode) override;
  // Runs after the sample rate changed; later layers pass the rate on before the event runs.
  virtual void SampleRateChanged();
  // The speaker-arrangement query of effGetSpeakerArrangement; this framework has none.
  virtual bool GetSpeakerArrangement(TVstSpeakerArrangement** Input, TVstSpeakerArrangement** Output);

  // Writes the record's initial delay and, unless the host is energyXT, announces it.
  virtual void InitialDelayChanged();
  // The delay the record reports; the processing layer adds its block latency.
  virtual TVstInt32 RecordInitialDelay() const { return FInitialDelay; }
  // Tells the host its I/O changed (amIOChanged); the processing layer also updates its components.
  virtual void NotifyIOChanged();
  // Runs after a channel count changed and the host was told.
  virtual void ChannelCountChanged();
  // Sizes scratch buffers for the channel counts and the block size, outside the audio thread.
  virtual void ReserveProcessBuffers();
  // The frames reserved per channel: the block size, capped so that a wild value cannot exhaust memory.
  std::size_t ReservedFrames() const;
  // Room for the change marks and the edits of Count parameters; while parameters are declared, never on the
  // audio thread.
  void SetMarkedParameterCount(int Count) {
    FChangedParameters.SetCount(Count);
    FParameterEdits.SetCount(Count);
  }

  using TEffective32Event = TSharedEvent<void(const float* const*, float* const*, std::uint32_t)>;
  // Stores the effective 32-bit events. An accumulating call without an accumulating event renders the
  // replacing one into scratch: that scratch is reserved before such a pair is stored, and only then.
  void SetEffective32Events(const TEffective32Event::TPlain& Accumulating, const TEffective32Event::TPlain& Replacing);

  // The events the host process calls reach; the processing layer derives them from its mode.
  // Rebound while the host's audio thread may be calling them ("On/Off").
  TEffective32Event FOnProcessEx, FOnProcess32ReplacingEx;
  TSharedEvent<void(const double* const*, double* const*, std::uint32_t)> FOnProcess64ReplacingEx;

 private:
  void UpdateVersionNumber();
  TVstIntPtr PinProperties(TVstInt32 Index, void* Ptr, bool Input);
  TVstIntPtr OfflineTasks(const TOfflineTasksEvent& Event, TVstIntPtr Count, void* Records);
  const std::string& CachedHostText(std::string& Cache, TAudioMasterOpcode Opcode);
  bool HasEditor() const { return FFlags.Contains(effFlagsHasEditor); }
  void DestroyEditorForm();
  void DeliverParameterChanges();
  TVstIntPtr ForwardKey(TVstInt32 Index, TVstIntPtr Value, float Opt, bool KeyDown);

  std::string FEffectName, FProductName, FVendorName, FVersion;
  bool FTruncateStrings = false;
  TVstPluginCategory FPlugCategory = vpcUnknown;
  TVstCanDos FCanDos{vcdPlugAsChannelInsert, vcdPlugAsSend, vcd2in2out};
  TEffFlags FFlags{effFlagsCanReplacing};
  int FVersionMajor = 1, FVersionMinor = 0, FVersionRelease = 0;
  TVstInt32 FTailSize = 0;
  bool FKeysRequired = false;
  TProcessPrecision FProcessPrecisition = pp32;
  std::atomic<float> FSampleRate = 44100.0f;
  TVstInt32 FBlockSize = 1024;
  std::string FHostProduct, FHostVendor;
  TVstInt32 FInitialDelay = 0;
  // The replacing event's output on an accumulating call, before it is added to the host's output.
  TChannelBuffers<float> FAccumulateScratch;
  TEditorFormClass FEditorFormClass;
  TVSTEditorForm* FEditorForm = nullptr;
  ERect FEditorRect{};
  std::atomic<bool> FEditorNeedUpdate = false;
  TParameterChangeMarks FChangedParameters;
  TParameterEdits FParameterEdits;
};
