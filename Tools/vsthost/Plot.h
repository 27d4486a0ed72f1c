// A PNG picture of a level trace: input and output level over time above,
// gain (reduction) over time below.
#pragma once

#include "PendingFile.h"
#include "RenderTrace.h"

void WritePlot(const TRenderTrace& Trace, const TPendingFile& File);
