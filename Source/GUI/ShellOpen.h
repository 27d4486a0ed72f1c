// Opens a web address with the desktop's opener.
#pragma once

#include <string>

// Starts Opener (found on PATH) with Url as its only argument, detached, with no
// shell in between, so nothing in the address is ever interpreted. Only
// http and https addresses without spaces or control characters are opened;
// answers whether the opener was started (its own result is not waited for).
bool OpenUrl(const std::string& Url, const std::string& Opener = "xdg-open");
