// A render's trace as CSV, one row per 10 ms window:
//
//   time_s,input_dB,output_dB,gain_dB,input_shortterm_LUFS,output_shortterm_LUFS
//
// The short-term loudness is the latest reading (every 100 ms, over the last
// 3 s) at the window's end; empty before the first reading and where there
// is no loudness.
#pragma once

#include "PendingFile.h"
#include "RenderTrace.h"

void WriteTraceCsv(const TRenderTrace& Trace, const TPendingFile& File);
