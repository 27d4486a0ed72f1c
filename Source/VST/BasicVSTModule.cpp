#include "VST/BasicVSTModule.h"

#include <cstring>
#include <string_view>

#include "Core/Application.h"
#include "VST/HostText.h"
#include "VST/RecordEntries.h"
#include "VST/VSTError.h"

namespace {

inline constexpr TVstInt32 kIdentifyAnswer = 0x4E764566;   // 'NvEf'
inline constexpr TVstInt32 kDefaultUniqueID = 0x4E6F4566;  // 'NoEf'

// Hosts that want the record's object field: a non-empty piece of either name.
bool SelectsObjectPointerMode(std::string_view Product) {
  if (Product.empty()) return false;
  for (std::string_view Name : {std::string_view("energyXT"), std::string_view("Sound Forge Pro 10.0")})
    if (Name.find(Product) != std::string_view::npos) return true;
  return false;
}

using THandlerSlot = TVstIntPtr (TBasicVSTModule::*)(TVstInt32, TVstIntPtr, void*, float);

// The dispatch table: slot n is the handler of opcode n (virtual, so the most derived override runs).
constexpr THandlerSlot kHandlers[kDispatcherOpcodeCount] = {
#define OMBREL_HANDLER_SLOT(Code, Name) &TBasicVSTModule::HostCall##Name,
    OMBREL_DISPATCHER_OPCODES(OMBREL_HANDLER_SLOT)
#undef OMBREL_HANDLER_SLOT
};

}  // namespace

TBasicVSTModule::TBasicVSTModule(TComponent* AOwner) : TComponent(AOwner) {
  std::memset(&FEffect, 0, sizeof(FEffect));
  FEffect.Magic = kEffectMagic;
  FEffect.Dispatcher = &UserDispatcherEntry;
  FEffect.Process = &GuardedProcessEntry;
  FEffect.SetParameter = &UserSetParameterEntry;
  FEffect.GetParameter = &UserGetParameterEntry;
  FEffect.numInputs = 2;
  FEffect.numOutputs = 2;
  FEffect.EffectFlags = 1 << effFlagsCanReplacing;
  FEffect.IORatio = 1.0f;
  FEffect.User = this;
  FEffect.UniqueID = kDefaultUniqueID;
  FEffect.Version = 1000;
  FEffect.Process32Replacing = &GuardedProcess32ReplacingEntry;
  FEffect.Process64Replacing = &GuardedProcess64ReplacingEntry;
  if (!Application().LiveModules().Insert(this)) throw EVstError("Too many instances");
}

TBasicVSTModule::~TBasicVSTModule() { Application().LiveModules().Remove(this); }

void TBasicVSTModule::BeforeDestruction() {
  if (OnDestroy) OnDestroy(this);
  Application().LiveModules().Remove(this);
}

void TBasicVSTModule::SetAudioMaster(TAudioMasterCallback Value) {
  FAudioMaster = Value;
  if (CallAudioMaster(amVersion) == 0) throw EVstError("AudioMaster Error");
  char Product[kHostIdentityBufferSize] = {};
  CallAudioMaster(amGetProductString, 0, 0, Product);
  if (!SelectsObjectPointerMode(TextFromHost(Product, sizeof(Product) - 1))) return;
  FUseAudioEffectPtr = true;
  FEffect.AudioEffectPtr = this;
  FEffect.User = nullptr;
  FEffect.Dispatcher = &ObjectDispatcherEntry;
  FEffect.SetParameter = &ObjectSetParameterEntry;
  FEffect.GetParameter = &ObjectGetParameterEntry;
}

TVstIntPtr TBasicVSTModule::HostCallDispatch(TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value, void* Ptr,
                                             float Opt) {
  // An unknown opcode runs no handler and is answered 0; the notification hears it all the same.
  const THandlerSlot Handler = Opcode >= 0 && Opcode < kDispatcherOpcodeCount ? kHandlers[Opcode] : nullptr;
  const TVstIntPtr Result = Handler ? (this->*Handler)(Index, Value, Ptr, Opt) : 0;
  // After effClose the module no longer exists.
  if (Opcode != effClose) AfterDispatch(static_cast<TDispatcherOpcode>(Opcode));
  return Result;
}

void TBasicVSTModule::AfterDispatch(TDispatcherOpcode) {}

float TBasicVSTModule::HostCallGetParameter(TVstInt32) { return 0.0f; }
void TBasicVSTModule::HostCallSetParameter(TVstInt32, float) {}
void TBasicVSTModule::HostCallProcess(float**, float**, TVstInt32) {}
void TBasicVSTModule::HostCallProcess32Replacing(float**, float**, TVstInt32) {}
void TBasicVSTModule::HostCallProcess64Replacing(double**, double**, TVstInt32) {}

#define OMBREL_ROOT_HANDLER(Code, Name) \
  TVstIntPtr TBasicVSTModule::HostCall##Name(TVstInt32, TVstIntPtr, void*, float) { return RootHandler(eff##Name); }
OMBREL_DISPATCHER_OPCODES(OMBREL_ROOT_HANDLER)
#undef OMBREL_ROOT_HANDLER

TVstIntPtr TBasicVSTModule::RootHandler(TDispatcherOpcode Opcode) {
  switch (Opcode) {
    case effOpen: OpenEntries(); return 0;
    case effClose: return CloseModule();
    case effIdentify: return kIdentifyAnswer;
    default: return 0;
  }
}

// Direct process entries reach the module through the back-pointer of its mode;
// object-pointer mode gets its own so that processing reaches the module there too.
void TBasicVSTModule::OpenEntries() {
  if (FUseAudioEffectPtr) {
    FEffect.Process = &ObjectProcessEntry;
    FEffect.Process32Replacing = &ObjectProcess32ReplacingEntry;
    FEffect.Process64Replacing = &ObjectProcess64ReplacingEntry;
    return;
  }
  FEffect.GetParameter = &UserGetParameterEntry;
  FEffect.SetParameter = &UserSetParameterEntry;
  FEffect.Process = &DirectProcessEntry;
  FEffect.Process32Replacing = &DirectProcess32ReplacingEntry;
  FEffect.Process64Replacing = &DirectProcess64ReplacingEntry;
}

TVstIntPtr TBasicVSTModule::CloseModule() {
  try {
    FEffect.GetParameter = &InertGetParameterEntry;
    FEffect.SetParameter = &InertSetParameterEntry;
    FEffect.Process = &InertProcessEntry;
    FEffect.Process32Replacing = &InertProcessEntry;
    FEffect.Process64Replacing = &InertProcess64Entry;
    if (FUseAudioEffectPtr)
      FEffect.AudioEffectPtr = nullptr;
    else
      FEffect.User = nullptr;
    Free();
    return 1;
  } catch (...) {
    return 0;
  }
}

TVstIntPtr TBasicVSTModule::CallAudioMaster(TAudioMasterOpcode Opcode, TVstInt32 Index, TVstIntPtr Value, void* Ptr,
                                            float Opt) {
  return FAudioMaster ? FAudioMaster(&FEffect, Opcode, Index, Value, Ptr, Opt) : 0;
}
