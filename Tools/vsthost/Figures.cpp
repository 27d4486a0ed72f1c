#include "Figures.h"

#include <cstdio>

std::string Fixed(double Value, int Decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
  return text;
}

std::string FigureText(const std::optional<double>& Value, int Decimals, const std::string& Missing) {
  return Value ? Fixed(*Value, Decimals) : Missing;
}
