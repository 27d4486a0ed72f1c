// A render's summary for a reader (lines of text) and for a program (JSON).
#pragma once

#include <ostream>
#include <string>

#include "Render.h"

void PrintRenderSummary(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out);
void PrintRenderJson(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out);
