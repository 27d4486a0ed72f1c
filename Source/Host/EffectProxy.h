// The host's side of one effect record: the dispatcher opcodes and entries a
// host calls, each as a method that answers what the plug-in answers. A view
// of the record, as cheap to copy as a pointer: it opens and closes nothing by
// itself, and the record's fields are read through ->.
#pragma once

#include <string>

#include "VST/VSTEffect.h"

class TEffectProxy {
 public:
  TEffectProxy() = default;
  explicit TEffectProxy(TVSTEffect* Effect) : FEffect(Effect) {}

  TVSTEffect* Record() const { return FEffect; }
  TVSTEffect* operator->() const { return FEffect; }
  explicit operator bool() const { return FEffect != nullptr; }
  bool HasFlag(TEffFlag Flag) const { return (FEffect->EffectFlags >> Flag) & 1; }

  TVstIntPtr Dispatch(TVstInt32 Opcode, TVstInt32 Index = 0, TVstIntPtr Value = 0, void* Ptr = nullptr,
                      float Opt = 0.0f) const {
    return FEffect->Dispatcher(FEffect, Opcode, Index, Value, Ptr, Opt);
  }
  // A text the plug-in copies into a host buffer: the buffer is generous and
  // zeroed, and the text is read bounded, terminator or not.
  std::string Text(TVstInt32 Opcode, TVstInt32 Index = 0) const;

  TVstIntPtr Open() const { return Dispatch(effOpen); }
  // effClose frees the record with the plug-in, so the proxy lets go of it.
  TVstIntPtr Close();
  TVstIntPtr SetSampleRate(float Rate) const { return Dispatch(effSetSampleRate, 0, 0, nullptr, Rate); }
  TVstIntPtr SetBlockSize(TVstIntPtr Frames) const { return Dispatch(effSetBlockSize, 0, Frames); }
  TVstIntPtr SetProcessPrecision(TProcessPrecision Precision) const {
    return Dispatch(effSetProcessPrecision, 0, Precision);
  }
  // effMainsChanged: 1 resumes, 0 suspends.
  TVstIntPtr Resume() const { return Dispatch(effMainsChanged, 0, 1); }
  TVstIntPtr Suspend() const { return Dispatch(effMainsChanged, 0, 0); }
  TVstIntPtr StartProcess() const { return Dispatch(effStartProcess); }
  TVstIntPtr StopProcess() const { return Dispatch(effStopProcess); }

  // A record without the parameter entries reads 0 and ignores what is set.
  float Parameter(TVstInt32 Index) const {
    return FEffect->GetParameter ? FEffect->GetParameter(FEffect, Index) : 0.0f;
  }
  void SetParameter(TVstInt32 Index, float Value) const {
    if (FEffect->SetParameter) FEffect->SetParameter(FEffect, Index, Value);
  }

  // The replacing entry of the samples' precision, and the accumulating one.
  void Process(float** Inputs, float** Outputs, TVstInt32 Frames) const {
    FEffect->Process32Replacing(FEffect, Inputs, Outputs, Frames);
  }
  void Process(double** Inputs, double** Outputs, TVstInt32 Frames) const {
    FEffect->Process64Replacing(FEffect, Inputs, Outputs, Frames);
  }
  void ProcessAccumulating(float** Inputs, float** Outputs, TVstInt32 Frames) const {
    FEffect->Process(FEffect, Inputs, Outputs, Frames);
  }

  // The editor in the host's window (an X11 window id or an HWND).
  TVstIntPtr EditOpen(void* Parent) const { return Dispatch(effEditOpen, 0, 0, Parent); }
  TVstIntPtr EditIdle() const { return Dispatch(effEditIdle); }
  TVstIntPtr EditClose() const { return Dispatch(effEditClose); }
  // The rectangle effEditGetRect gives, or null when the plug-in gives none.
  ERect* EditRect() const;

 private:
  TVSTEffect* FEffect = nullptr;
};
