// The audio-master callback: answers a plug-in as a plain offline host does.
#pragma once

#include "VST/VSTEffect.h"

// What the callback reports about the host's stream. Each thread of the tool
// drives its own plug-in instance from start to end, so the setting is the
// calling thread's: workers rendering files of different rates never mix them.
struct THostStream {
  double SampleRate = 44100.0;
  int BlockSize = 512;
};

// The calling thread's stream.
THostStream& HostStream();

inline constexpr TVstIntPtr kHostVstVersion = 2400;
inline constexpr char kHostVendor[] = "Ombrel";
inline constexpr char kHostProduct[] = "vsthost";

TVstIntPtr VST_CALL HostCallback(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value, void* Ptr,
                                 float Opt);
