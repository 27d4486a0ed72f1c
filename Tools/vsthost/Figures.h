// Numbers as the tool prints them: fixed decimals, and a word for a figure that is missing.
#pragma once

#include <optional>
#include <string>

std::string Fixed(double Value, int Decimals);
std::string FigureText(const std::optional<double>& Value, int Decimals, const std::string& Missing = "none");
// A figure in JSON: two decimals, null when missing.
std::string JsonFigure(const std::optional<double>& Value);
