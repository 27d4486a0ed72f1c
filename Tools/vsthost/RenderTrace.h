// What a render leaves to look at: the level trace, and the loudness of the
// input and the output with their short-term loudness over time.
#pragma once

#include <optional>
#include <vector>

#include "LevelTrace.h"
#include "Loudness.h"

struct TRenderTrace {
  std::vector<TLevelPoint> Levels;
  TLoudness Input, Output;
  // One reading per kShortTermInterval_s, at the end of each interval.
  std::vector<std::optional<double>> InputShortTerm, OutputShortTerm;
};
