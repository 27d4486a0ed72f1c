// A minimal VST 2.4 library for the host's tests, in one of three variants:
// FAKE_Gain multiplies by a "Gain" parameter (display 0.00 ... 2.00) in 32 and
// 64 bits; FAKE_NullEntry's entry returns null; FAKE_BadMagic returns a record
// without the 'VstP' magic.
#include <cstdio>
#include <cstring>

#include "VST/VSTEffect.h"

namespace {

float GGain = 0.5f;  // normalised; the factor is twice this

TVstIntPtr VST_CALL Dispatcher(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void* Ptr, float) {
  switch (Opcode) {
    case effGetParamName: std::strcpy(static_cast<char*>(Ptr), "Gain"); return 0;
    case effGetParamLabel: std::strcpy(static_cast<char*>(Ptr), "x"); return 0;
    case effGetParamDisplay: std::snprintf(static_cast<char*>(Ptr), 64, "%.2f", 2.0f * GGain); return 0;
    // An effect name that fills 64 bytes without a terminator.
    case effGetEffectName: std::memset(Ptr, 'N', 64); return 1;
    default: return 0;
  }
}

template <typename T>
void VST_CALL Process(TVSTEffect*, T** Inputs, T** Outputs, TVstInt32 Frames) {
  for (int c = 0; c < 2; ++c)
    for (int f = 0; f < Frames; ++f) Outputs[c][f] = Inputs[c][f] * static_cast<T>(2.0f * GGain);
}

void VST_CALL SetParameter(TVSTEffect*, TVstInt32, float Value) { GGain = Value; }
float VST_CALL GetParameter(TVSTEffect*, TVstInt32) { return GGain; }

TVSTEffect GEffect = [] {
  TVSTEffect effect{};
  effect.Magic = kEffectMagic;
#ifdef FAKE_BadMagic
  effect.Magic = 0x12345678;
#endif
  effect.Dispatcher = &Dispatcher;
  effect.SetParameter = &SetParameter;
  effect.GetParameter = &GetParameter;
  effect.numPrograms = 0;
  effect.numParams = 1;
  effect.numInputs = 2;
  effect.numOutputs = 2;
  effect.EffectFlags = (1 << effFlagsCanReplacing) | (1 << effFlagsCanDoubleReplacing);
  effect.UniqueID = 0x46616B65;  // 'Fake'
  effect.Process32Replacing = &Process<float>;
  effect.Process64Replacing = &Process<double>;
  return effect;
}();

}  // namespace

extern "C" __attribute__((visibility("default"))) TVSTEffect* VSTPluginMain(TAudioMasterCallback Host) {
#ifdef FAKE_NullEntry
  return nullptr;
#endif
  return Host(nullptr, amVersion, 0, 0, nullptr, 0.0f) == 0 ? nullptr : &GEffect;
}
