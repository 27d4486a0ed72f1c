// The typed wrappers of the host callback: what each sends and how it reads the answer.
#include <string>

#include "VST/BasicVSTModule.h"

TVstIntPtr TBasicVSTModule::Automate(TVstInt32 Index, float NormalisedValue) {
  return CallAudioMaster(amAutomate, Index, 0, nullptr, NormalisedValue);
}
TVstIntPtr TBasicVSTModule::GetMasterVersion() {
  TVstIntPtr Answer = CallAudioMaster(amVersion);
  return Answer == 0 ? 1 : Answer;
}
TVstInt32 TBasicVSTModule::GetCurrentUniqueId() { return static_cast<TVstInt32>(CallAudioMaster(amCurrentId)); }
TVstIntPtr TBasicVSTModule::MasterIdle() { return CallAudioMaster(amIdle); }
// The host answers 0 for a connected pin.
bool TBasicVSTModule::IsInputConnected(TVstInt32 PinIndex) { return CallAudioMaster(amPinConnected, PinIndex, 0) == 0; }
bool TBasicVSTModule::IsOutputConnected(TVstInt32 PinIndex) {
  return CallAudioMaster(amPinConnected, PinIndex, 1) == 0;
}
TVstIntPtr TBasicVSTModule::WantMidi(TVstIntPtr Value) { return CallAudioMaster(amWantMidi, 0, Value); }
TVstIntPtr TBasicVSTModule::GetTimeInfo(TVstIntPtr Mask) { return CallAudioMaster(amGetTime, 0, Mask); }
bool TBasicVSTModule::SendVstEventsToHost(TVstEvents* Events) {
  return CallAudioMaster(amProcessEvents, 0, 0, Events) == 1;
}
TVstIntPtr TBasicVSTModule::SetTimeInfo(TVstIntPtr Mask, void* TimeInfo) {
  return CallAudioMaster(amSetTime, 0, Mask, TimeInfo);
}
TVstIntPtr TBasicVSTModule::GetTempoAt(TVstIntPtr SamplePosition) {
  return CallAudioMaster(amTempoAt, 0, SamplePosition);
}
TVstIntPtr TBasicVSTModule::GetNumAutomatableParameters() { return CallAudioMaster(amGetNumAutomatableParameters); }
TVstIntPtr TBasicVSTModule::GetParameterQuantization() { return CallAudioMaster(amGetParameterQuantization); }
bool TBasicVSTModule::IOChanged() { return CallAudioMaster(amIOChanged) != 0; }
bool TBasicVSTModule::NeedIdle() { return CallAudioMaster(amNeedIdle) != 0; }
bool TBasicVSTModule::SizeWindow(TVstInt32 Width, TVstInt32 Height) {
  return CallAudioMaster(amSizeWindow, Width, Height) != 0;
}
TVstIntPtr TBasicVSTModule::GetHostSampleRate() { return CallAudioMaster(amGetSampleRate); }
TVstIntPtr TBasicVSTModule::GetHostBlockSize() { return CallAudioMaster(amGetBlockSize); }
TVstIntPtr TBasicVSTModule::GetInputLatency() { return CallAudioMaster(amGetInputLatency); }
TVstIntPtr TBasicVSTModule::GetOutputLatency() { return CallAudioMaster(amGetOutputLatency); }
TVstIntPtr TBasicVSTModule::GetPreviousPlug(TVstIntPtr PinIndex) {
  return CallAudioMaster(amGetPreviousPlug, 0, PinIndex);
}
TVstIntPtr TBasicVSTModule::GetNextPlug(TVstIntPtr PinIndex) { return CallAudioMaster(amGetNextPlug, 0, PinIndex); }
TVstIntPtr TBasicVSTModule::WillReplaceOrAccumulate() { return CallAudioMaster(amWillReplaceOrAccumulate); }
TVstIntPtr TBasicVSTModule::GetCurrentProcessLevel() { return CallAudioMaster(amGetCurrentProcessLevel); }
TVstIntPtr TBasicVSTModule::GetAutomationState() { return CallAudioMaster(amGetAutomationState); }
bool TBasicVSTModule::OfflineStart(TVstAudioFile* AudioFiles, TVstInt32 NumAudioFiles, TVstInt32 NumNewAudioFiles) {
  return CallAudioMaster(amOfflineStart, NumNewAudioFiles, NumAudioFiles, AudioFiles) != 0;
}
bool TBasicVSTModule::OfflineRead(TVstOfflineTaskRecord* Task, TVstIntPtr Option, bool ReadSource) {
  return CallAudioMaster(amOfflineRead, ReadSource ? 1 : 0, Option, Task) != 0;
}
bool TBasicVSTModule::OfflineWrite(TVstOfflineTaskRecord* Task, TVstIntPtr Option) {
  return CallAudioMaster(amOfflineWrite, 0, Option, Task) != 0;
}
TVstIntPtr TBasicVSTModule::OfflineGetCurrentPass() { return CallAudioMaster(amOfflineGetCurrentPass); }
TVstIntPtr TBasicVSTModule::OfflineGetCurrentMetaPass() { return CallAudioMaster(amOfflineGetCurrentMetaPass); }
TVstIntPtr TBasicVSTModule::SetOutputSampleRate(float SampleRate) {
  return CallAudioMaster(amSetOutputSampleRate, 0, 0, nullptr, SampleRate);
}
TVstIntPtr TBasicVSTModule::GetOutputSpeakerArrangement() { return CallAudioMaster(amGetOutputSpeakerArrangement); }
TVstIntPtr TBasicVSTModule::GetInputSpeakerArrangement() { return CallAudioMaster(amGetInputSpeakerArrangement); }
bool TBasicVSTModule::GetHostVendorString(char* Buffer) {
  return CallAudioMaster(amGetVendorString, 0, 0, Buffer) != 0;
}
bool TBasicVSTModule::GetHostProductString(char* Buffer) {
  return CallAudioMaster(amGetProductString, 0, 0, Buffer) != 0;
}
TVstIntPtr TBasicVSTModule::HostVersion() { return CallAudioMaster(amGetVendorVersion); }
TVstIntPtr TBasicVSTModule::HostVendorSpecific(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
  return CallAudioMaster(amVendorSpecific, Index, Value, Ptr, Opt);
}
TVstInt32 TBasicVSTModule::GetCanHostDo(const std::string& Text) {
  std::string Copy = Text;  // zero-terminated and valid for the whole call
  return static_cast<TVstInt32>(CallAudioMaster(amCanDo, 0, 0, Copy.data()));
}
TVstIntPtr TBasicVSTModule::GetHostLanguage() { return CallAudioMaster(amGetLanguage); }
TVstIntPtr TBasicVSTModule::OpenWindow(void* Window) { return CallAudioMaster(amOpenWindow, 0, 0, Window); }
bool TBasicVSTModule::CloseWindow(void* Window) { return CallAudioMaster(amCloseWindow, 0, 0, Window) != 0; }
TVstIntPtr TBasicVSTModule::GetDirectory() { return CallAudioMaster(amGetDirectory); }
bool TBasicVSTModule::UpdateHostDisplay() { return CallAudioMaster(amUpdateDisplay) != 0; }
bool TBasicVSTModule::BeginEdit(TVstInt32 Index) { return CallAudioMaster(amBeginEdit, Index) != 0; }
bool TBasicVSTModule::EndEdit(TVstInt32 Index) { return CallAudioMaster(amEndEdit, Index) != 0; }
bool TBasicVSTModule::OpenFileSelector(void* FileSelector) {
  return CallAudioMaster(amOpenFileSelector, 0, 0, FileSelector) != 0;
}
