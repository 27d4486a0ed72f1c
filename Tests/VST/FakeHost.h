// An in-process host for framework tests: its audio-master callback answers
// like a host (configurable) and records every call with its arguments.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "VST/VSTEffect.h"

struct THostCall {
  TVstInt32 Opcode;
  TVstInt32 Index;
  TVstIntPtr Value;
  void* Ptr;
  float Opt;
  std::string Text;  // the zero-terminated text at Ptr, for opcodes that pass one
};

// One event of an amProcessEvents list, copied when the host received it.
struct TSentEvent {
  TVstMidiEvent Midi;     // the first 32 bytes, as a MIDI event
  std::string SysExDump;  // the dump of a system-exclusive event
};

class TFakeHost {
 public:
  TFakeHost();
  ~TFakeHost();

  TVstIntPtr VersionAnswer = 2400;
  std::string Product = "Ombrel Test Host";
  std::string Vendor = "Ombrel";
  bool AnswersIdentity = true;
  TVstIntPtr SampleRateAnswer = 48000;
  TVstIntPtr BlockSizeAnswer = 512;
  TVstIntPtr PinConnectedAnswer = 0;
  TVstIntPtr ProcessEventsAnswer = 1;
  TVstIntPtr UpdateDisplayAnswer = 1;
  std::map<std::string, TVstIntPtr> CanDoAnswers;

  std::vector<THostCall> Calls;
  std::vector<std::vector<TSentEvent>> SentEvents;  // one list per amProcessEvents call
  int Count(TAudioMasterOpcode Opcode) const;
  const THostCall* Last(TAudioMasterOpcode Opcode) const;
  // The calls of gestures (amBeginEdit, amAutomate, amEndEdit) in order, as "begin 5", "automate 5", "end 5".
  std::vector<std::string> Edits() const;

  static TVstIntPtr VST_CALL Callback(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                      void* Ptr, float Opt);

 private:
  TVstIntPtr Answer(TVstInt32 Opcode, void* Ptr);
  void RecordEvents(const TVstEvents& Events);
  static TFakeHost* FCurrent;
};
