// A PNG picture of a level trace: input and output level over time above,
// gain (reduction) over time below.
#pragma once

#include <vector>

#include "LevelTrace.h"
#include "PendingFile.h"

void WritePlot(const std::vector<TLevelPoint>& Points, const TPendingFile& File);
