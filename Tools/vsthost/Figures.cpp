#include "Figures.h"

#include <cstdio>

std::string Fixed(double Value, int Decimals) {
  char Text[48];
  std::snprintf(Text, sizeof Text, "%.*f", Decimals, Value);
  return Text;
}

std::string FigureText(const std::optional<double>& Value, int Decimals, const std::string& Missing) {
  return Value ? Fixed(*Value, Decimals) : Missing;
}

std::string JsonFigure(const std::optional<double>& Value) { return FigureText(Value, 2, "null"); }
