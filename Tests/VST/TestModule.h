// A small module for framework tests: it logs the events it receives, can be
// told to throw from its handlers, and copies input to output when processing.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "VST/VSTModule.h"

class TTestModule : public TVSTModule {
 public:
  explicit TTestModule(TComponent* AOwner);

  static inline std::vector<std::string> Log;  // survives the module, for destruction checks
  static inline bool ThrowEverywhere = false;
  static inline std::string ConfiguredName = "Test Effect";

  void Note(const std::string& Entry) {
    Log.push_back(Entry);
    if (ThrowEverywhere) throw std::runtime_error("test failure");
  }

  float HostCallGetParameter(TVstInt32 Index) override;
  void HostCallSetParameter(TVstInt32 Index, float Value) override;
  // Bound process events: the replacing ones copy inputs to outputs, the accumulating one adds them.
  void Process32(const float* const* Inputs, float* const* Outputs, std::uint32_t SampleFrames);
  void Process64(const double* const* Inputs, double* const* Outputs, std::uint32_t SampleFrames);
  void ProcessAccumulating(const float* const* Inputs, float* const* Outputs, std::uint32_t SampleFrames);

  void Notify(TObject*) { Note("notify"); }
  void Opened(TObject*) { Note("open"); }
  void Closed(TObject*) { Note("close"); }
  void Suspended(TObject*) { Note("suspend"); }
  void Resumed(TObject*) { Note("resume"); }
  void Initialized(TObject*) { Note("initialize:" + EffectName()); }
  void Created(TObject*) { Note("create"); }
  void Destroyed(TObject*) { Note("destroy"); }
  void RateChanged(TObject*, float Rate) { Note("rate:" + std::to_string(static_cast<int>(Rate))); }
  void SizeChanged(TObject*, TVstInt32 Size) { Note("size:" + std::to_string(Size)); }
  void Dispatched(TObject*, TDispatcherOpcode Opcode) { Note("dispatch:" + std::to_string(Opcode)); }
  void Bypassed(TObject*, bool On) { Note(std::string("bypass:") + (On ? "1" : "0")); }
  TVstInt32 CanDoAsked(TObject*, const std::string& Text) {
    Note("cando:" + Text);
    return 1;
  }

 protected:
  void ApplyConfiguration() override;
};
