// The effect's description for a reader (a table) and for a program (JSON).
#pragma once

#include <ostream>
#include <string>

#include "Info.h"

void PrintInfoTable(const TPluginInfo& Info, std::ostream& Out);
void PrintInfoJson(const TPluginInfo& Info, std::ostream& Out);

// Text as a JSON string literal. Well-formed UTF-8 passes through; control
// characters and stray bytes (a Latin-1 text, say) become \u escapes.
std::string JsonQuote(const std::string& Text);
