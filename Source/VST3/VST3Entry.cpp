// The library's VST 3 entry: the factory of its one class, the audio module
// that is its own controller, and the module entry and exit functions of Linux
// (ModuleEntry, ModuleExit) and Windows (InitDll, ExitDll). The factory is one
// object for the library's life; its references are counted but it is never
// freed. No exception reaches the host.
#include <cstddef>
#include <cstring>
#include <string>

#include "VST/PluginDescription.h"
#include "VST3Instance.h"
#include "VST3Text.h"

using namespace Vst3;

namespace {

// The class id hosts store in their projects; it never changes. Derived once
// from the VST 2.4 unique id and the effect's name: "OMBL", "VST3", then the
// 64-bit FNV-1a hash of "Ombrel Leveling Amplifier".
constexpr TFUID kClassId = TFUID::FromWords(0x4F4D424C, 0x56535433, 0x918D082D, 0x1125ECF1);

constexpr const char* kSdkVersion = "VST 3.7.0";

// A text field in the encoding of its type: UTF-8 in 8 bits, or UTF-16.
template <std::size_t N>
void CopyField(char (&Buffer)[N], const std::string& Text) {
  CopyUtf8(Buffer, Text);
}
template <std::size_t N>
void CopyField(TChar16 (&Buffer)[N], const std::string& Text) {
  CopyUtf16(Buffer, Text);
}

class TFactory final : public IPluginFactory3 {
 public:
  TResult VST3_CALL QueryInterface(const TUID InterfaceId, void** Object) override {
    if (!Object) return kInvalidArgument;
    const bool Known = FUnknown::Iid.Is(InterfaceId) || IPluginFactory::Iid.Is(InterfaceId) ||
                       IPluginFactory2::Iid.Is(InterfaceId) || IPluginFactory3::Iid.Is(InterfaceId);
    *Object = Known ? this : nullptr;
    return Known ? kResultOk : kNoInterface;
  }
  TUInt32 VST3_CALL AddRef() override { return 1; }
  TUInt32 VST3_CALL Release() override { return 1; }

  TResult VST3_CALL GetFactoryInfo(TFactoryInfo* Info) override {
    if (!Info) return kInvalidArgument;
    return Answer([&] {
      *Info = TFactoryInfo{};
      CopyUtf8(Info->Vendor, PluginDescription().Vendor);
      Info->Flags = TFactoryInfo::ffUnicode;
    });
  }

  TInt32 VST3_CALL CountClasses() override { return 1; }

  TResult VST3_CALL GetClassInfo1(TInt32 Index, TClassInfo* Info) override {
    if (Index != 0 || !Info) return kInvalidArgument;
    return Answer([&] {
      *Info = TClassInfo{};
      std::memcpy(Info->Cid, kClassId.Bytes, sizeof(TUID));
      Info->Cardinality = kManyInstances;
      CopyUtf8(Info->Category, kVstAudioEffectClass);
      CopyUtf8(Info->Name, PluginDescription().Name);
    });
  }

  TResult VST3_CALL GetClassInfo2(TInt32 Index, TClassInfo2* Info) override { return ClassInfo(Index, Info); }
  TResult VST3_CALL GetClassInfoUnicode(TInt32 Index, TClassInfoW* Info) override { return ClassInfo(Index, Info); }

  TResult VST3_CALL CreateInstance(TIDString ClassId, TIDString InterfaceId, void** Object) override {
    if (!Object) return kInvalidArgument;
    *Object = nullptr;
    if (!ClassId || !InterfaceId || !kClassId.Is(ClassId)) return kNoInterface;
    try {
      auto* Instance = new TVST3Instance();
      const TResult Result = Instance->QueryInterface(InterfaceId, Object);
      Instance->Release();  // the creator's reference: the caller holds the one it asked for
      return Result;
    } catch (...) {
      return kOutOfMemory;
    }
  }

  TResult VST3_CALL SetHostContext(FUnknown*) override { return kResultOk; }

 private:
  // The second class info and its wide twin: the same fields, some of their texts in 8 bits or in UTF-16.
  template <class TInfo>
  static TResult ClassInfo(TInt32 Index, TInfo* Info) {
    if (Index != 0 || !Info) return kInvalidArgument;
    return Answer([&] {
      *Info = TInfo{};
      std::memcpy(Info->Cid, kClassId.Bytes, sizeof(TUID));
      Info->Cardinality = kManyInstances;
      CopyUtf8(Info->Category, kVstAudioEffectClass);
      CopyField(Info->Name, PluginDescription().Name);
      CopyUtf8(Info->SubCategories, kPlugTypeFxDynamics);
      CopyField(Info->Vendor, PluginDescription().Vendor);
      CopyField(Info->Version, PluginDescription().Version);
      CopyField(Info->SdkVersion, kSdkVersion);
    });
  }

  template <class TFill>
  static TResult Answer(TFill Fill) {
    try {
      Fill();
      return kResultOk;
    } catch (...) {
      return kInternalError;
    }
  }
};

TFactory Factory;

}  // namespace

#if defined(_WIN32)
#define OMBREL_VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define OMBREL_VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

OMBREL_VST3_EXPORT IPluginFactory* VST3_CALL GetPluginFactory() { return &Factory; }

// Nothing to set up or tear down: instances and the editor's resources are freed with their objects.
#if defined(_WIN32)
OMBREL_VST3_EXPORT bool InitDll() { return true; }
OMBREL_VST3_EXPORT bool ExitDll() { return true; }
#else
OMBREL_VST3_EXPORT bool ModuleEntry(void*) { return true; }
OMBREL_VST3_EXPORT bool ModuleExit() { return true; }
#endif
