// Opens a web address or a local HTML page with the desktop's opener.
#pragma once

#include <string>

// Only http and https addresses without spaces or control characters, and
// file: addresses of HTML pages, are opened (IsOpenableAddress, WebAddress.h);
// the answer is whether the opener was started.
#if defined(_WIN32)
// Hands Url to the shell's "open" verb, which starts the user's browser.
bool OpenUrl(const std::string& Url);
#else
// Starts Opener (found on PATH) with Url as its only argument, detached, with no
// shell in between, so nothing in the address is ever interpreted (its own
// result is not waited for).
bool OpenUrl(const std::string& Url, const std::string& Opener = "xdg-open");
#endif
