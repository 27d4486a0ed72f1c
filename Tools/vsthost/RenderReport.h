// A render's summary for a reader (lines of text) and for a program (JSON).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "Render.h"

void PrintRenderSummary(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out);
void PrintRenderJson(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out);

// A figure with the given decimals, or Missing when there is none.
std::string FigureText(const std::optional<double>& Value, int Decimals, const std::string& Missing = "none");
