// The root layer of a plug-in module: the embedded effect record and its
// entries, the host callback with the handshake and its typed wrappers, and one
// virtual handler per dispatcher opcode, reached through a table.
#pragma once

#include <string>

#include "Core/Application.h"
#include "Core/Component.h"
#include "Core/Event.h"
#include "VST/VSTEffect.h"

#define OMBREL_DECLARE_HANDLER(Code, Name) \
  virtual TVstIntPtr HostCall##Name(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt);

class TBasicVSTModule : public TComponent {
 public:
  explicit TBasicVSTModule(TComponent* AOwner);
  ~TBasicVSTModule() override;

  TVSTEffect* Effect() { return &FEffect; }
  const TVSTEffect* Effect() const { return &FEffect; }

  TAudioMasterCallback AudioMaster() const { return FAudioMaster; }
  // Stores the callback and runs the host handshake; raises EVstError when the host refuses.
  virtual void SetAudioMaster(TAudioMasterCallback Value);
  bool UseAudioEffectPtr() const { return FUseAudioEffectPtr; }

  // True when Pointer designates a live module (never for null).
  static bool IsLiveModule(const void* Pointer) { return Application().LiveModules().Contains(Pointer); }

  // The operations the record entries call, on the entry's thread (RecordEntries.h): dispatch on the user-interface
  // thread (effProcessEvents on the audio thread), parameters on any thread, processing on the audio thread.
  TVstIntPtr HostCallDispatch(TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt);
  virtual float HostCallGetParameter(TVstInt32 Index);
  virtual void HostCallSetParameter(TVstInt32 Index, float Value);
  virtual void HostCallProcess(float** Inputs, float** Outputs, TVstInt32 SampleFrames);
  virtual void HostCallProcess32Replacing(float** Inputs, float** Outputs, TVstInt32 SampleFrames);
  virtual void HostCallProcess64Replacing(double** Inputs, double** Outputs, TVstInt32 SampleFrames);

  // One handler per opcode, HostCallOpen ... HostCallGetNumMidiOutputChannels, on the dispatcher call's thread.
  OMBREL_DISPATCHER_OPCODES(OMBREL_DECLARE_HANDLER)

  // The raw call into the host: 0 without calling anything when no callback is set.
  TVstIntPtr CallAudioMaster(TAudioMasterOpcode Opcode, TVstInt32 Index = 0, TVstIntPtr Value = 0, void* Ptr = nullptr,
                             float Opt = 0.0f);

  // Typed host services, one per audio-master opcode the framework supports, each on the caller's thread; the
  // audio path calls none but amProcessEvents, for the MIDI a process call queued.
  TVstIntPtr Automate(TVstInt32 Index, float NormalisedValue);
  TVstIntPtr GetMasterVersion();
  TVstInt32 GetCurrentUniqueId();
  TVstIntPtr MasterIdle();
  bool IsInputConnected(TVstInt32 PinIndex);
  bool IsOutputConnected(TVstInt32 PinIndex);
  TVstIntPtr WantMidi(TVstIntPtr Value);
  TVstIntPtr GetTimeInfo(TVstIntPtr Mask);
  bool SendVstEventsToHost(TVstEvents* Events);
  TVstIntPtr SetTimeInfo(TVstIntPtr Mask, void* TimeInfo);
  TVstIntPtr GetTempoAt(TVstIntPtr SamplePosition);
  TVstIntPtr GetNumAutomatableParameters();
  TVstIntPtr GetParameterQuantization();
  bool IOChanged();
  bool NeedIdle();
  bool SizeWindow(TVstInt32 Width, TVstInt32 Height);
  TVstIntPtr GetHostSampleRate();
  TVstIntPtr GetHostBlockSize();
  TVstIntPtr GetInputLatency();
  TVstIntPtr GetOutputLatency();
  TVstIntPtr GetPreviousPlug(TVstIntPtr PinIndex);
  TVstIntPtr GetNextPlug(TVstIntPtr PinIndex);
  TVstIntPtr WillReplaceOrAccumulate();
  TVstIntPtr GetCurrentProcessLevel();
  TVstIntPtr GetAutomationState();
  bool OfflineStart(TVstAudioFile* AudioFiles, TVstInt32 NumAudioFiles, TVstInt32 NumNewAudioFiles);
  bool OfflineRead(TVstOfflineTaskRecord* Task, TVstIntPtr Option, bool ReadSource);
  bool OfflineWrite(TVstOfflineTaskRecord* Task, TVstIntPtr Option);
  TVstIntPtr OfflineGetCurrentPass();
  TVstIntPtr OfflineGetCurrentMetaPass();
  TVstIntPtr SetOutputSampleRate(float SampleRate);
  TVstIntPtr GetOutputSpeakerArrangement();
  TVstIntPtr GetInputSpeakerArrangement();
  bool GetHostVendorString(char* Buffer);
  bool GetHostProductString(char* Buffer);
  TVstIntPtr HostVersion();
  TVstIntPtr HostVendorSpecific(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt);
  TVstInt32 GetCanHostDo(const std::string& Text);
  TVstIntPtr GetHostLanguage();
  TVstIntPtr OpenWindow(void* Window);
  bool CloseWindow(void* Window);
  TVstIntPtr GetDirectory();
  bool UpdateHostDisplay();
  bool BeginEdit(TVstInt32 Index);
  bool EndEdit(TVstInt32 Index);
  bool OpenFileSelector(void* FileSelector);

  // Data-module events: OnCreate once after construction (the entry function's thread), OnDestroy first on
  // destruction (effClose's thread, or the library's unloading).
  TNotifyEvent OnCreate, OnDestroy;

 protected:
  void BeforeDestruction() override;
  // Runs after each dispatched opcode, known or not, except effClose.
  virtual void AfterDispatch(TDispatcherOpcode Opcode);

 private:
  // The root answers of the handlers: effOpen and effClose swap the record's
  // entries (effClose also destroys the module), effIdentify names the effect.
  TVstIntPtr RootHandler(TDispatcherOpcode Opcode);
  void OpenEntries();
  TVstIntPtr CloseModule();

 protected:
  TVSTEffect FEffect;
  TAudioMasterCallback FAudioMaster = nullptr;
  bool FUseAudioEffectPtr = false;
};

#undef OMBREL_DECLARE_HANDLER
