// Names and values as users and plug-ins write them: blanks around them and
// the case of their letters do not count.
#pragma once

#include <string>

// Without the blanks (and control characters) at either end.
std::string Trim(const std::string& Text);

// With the ASCII letters in lower case; other bytes stay as they are.
std::string Lower(std::string Text);

// Trimmed and without Label at its end ("-6 dB" with label "dB" is "-6").
std::string WithoutLabel(const std::string& Text, const std::string& Label);
