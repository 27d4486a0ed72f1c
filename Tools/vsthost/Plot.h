// A PNG picture of a render: the input and output level over time, the gain,
// and the loudness panel (short-term loudness before and after, with the
// integrated loudness of both as lines), on one time axis. Text is drawn
// anti-aliased in the editor kit's embedded fonts.
#pragma once

#include <string>
#include <vector>

#include "PendingFile.h"
#include "RenderTrace.h"

// Throws EHostError when the file cannot be written.
void WritePlot(const TRenderTrace& Trace, const std::string& Title, const TPendingFile& File);

// The time axis for a duration: ticks every Step_s from 0 to at most the
// duration, their labels (seconds, or minutes and seconds from two minutes
// on) and the axis title with its unit.
struct TTimeAxis {
  double Step_s = 1;
  std::vector<std::string> Labels;
  std::string Title;
};
TTimeAxis TimeAxisFor(double Duration_s);
