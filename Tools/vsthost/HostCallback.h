// The audio-master callback: answers a plug-in as a plain offline host does.
#pragma once

#include "VST/VSTEffect.h"

// What the callback reports about the host's stream. The tool runs one plug-in
// at a time, so one process-wide setting serves every instance.
struct THostStream {
  double SampleRate = 44100.0;
  int BlockSize = 512;
};

THostStream& HostStream();

inline constexpr TVstIntPtr kHostVstVersion = 2400;
inline constexpr char kHostVendor[] = "Ombrel";
inline constexpr char kHostProduct[] = "vsthost";

TVstIntPtr VST_CALL HostCallback(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                 void* Ptr, float Opt);
