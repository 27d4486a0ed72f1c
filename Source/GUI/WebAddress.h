// The only addresses the kit hands to the desktop's opener.
#pragma once

#include <string>

// True for an http or https address without spaces or control characters.
bool IsWebAddress(const std::string& Url);
