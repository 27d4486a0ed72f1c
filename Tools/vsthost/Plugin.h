// One opened instance of a VST 2.4 effect and the host-side calls on it.
#pragma once

#include <string>

#include "PluginLibrary.h"
#include "VST/VSTEffect.h"

enum class TPrecision { Single, Double };

class TPlugin {
 public:
  // Loads the library, creates the effect and opens it (effOpen) at 44.1 kHz
  // with blocks of 512 frames until SetStream says otherwise.
  explicit TPlugin(const std::string& Path);
  // Suspends a resumed effect, then effClose.
  ~TPlugin();
  TPlugin(const TPlugin&) = delete;
  TPlugin& operator=(const TPlugin&) = delete;

  TVSTEffect& Effect() const { return FEffect; }
  const std::string& Path() const { return FLibrary.Path(); }
  bool HasFlag(TEffFlag Flag) const { return (FEffect.EffectFlags >> Flag) & 1; }

  TVstIntPtr Dispatch(TVstInt32 Opcode, TVstInt32 Index = 0, TVstIntPtr Value = 0, void* Ptr = nullptr,
                      float Opt = 0.0f) const;
  // A text the plug-in copies into a host buffer: the buffer is generous and
  // zeroed, and the text is read bounded, terminator or not.
  std::string Text(TVstInt32 Opcode, TVstInt32 Index = 0) const;

  // The channels that carry a stream: min(inputs, outputs), at most two.
  // Further inputs are sidechains.
  int MainChannels() const;

  int NumParams() const { return FEffect.numParams; }
  float Parameter(int Index) const;
  void SetParameter(int Index, float Value) const;
  std::string ParameterName(int Index) const { return Text(effGetParamName, Index); }
  std::string ParameterLabel(int Index) const { return Text(effGetParamLabel, Index); }
  std::string ParameterDisplay(int Index) const { return Text(effGetParamDisplay, Index); }

  void SetStream(double SampleRate, int BlockSize) const;
  // Throws EHostError when the effect has no process entry in that precision.
  void SetPrecision(TPrecision Precision) const;
  void Resume();
  void Suspend();

 private:
  TPluginLibrary FLibrary;
  TVSTEffect& FEffect;
  bool FResumed = false;
};
