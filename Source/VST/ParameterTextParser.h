// The built-in reader of values typed by the user, such as "12.5 ms" or "2 kHz".
#pragma once

#include <optional>
#include <string>

// The value Text denotes, or nothing when it holds no readable number. The
// parameter's Units are dropped once; a letter after the number scales it:
// k 1000, K 1024, G 1048576, m 0.001, the micro sign 0.000001, c 0.01.
// DecimalSeparator is the only decimal point accepted.
std::optional<float> ParseParameterText(const std::string& Text, const std::string& Units, char DecimalSeparator);
