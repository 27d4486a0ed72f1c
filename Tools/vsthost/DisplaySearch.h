// Finds the normalised value at which a parameter's display shows what a user
// asked for. The display is read at 1025 points of the normalised range; the
// middle of the first run of points that show the wanted value is taken, and
// otherwise the first pair of neighbouring points on either side of a wanted
// number is narrowed by bisection down to the display closest to it.
//
// Numbers are compared as quantities, so a display whose label changes along
// the range ("200.0 µs" ... "20.0 ms") is found by any of its spellings. A
// number written without a unit is in the unit most of the range shows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Plugin.h"
#include "Quantity.h"

class TDisplaySearch {
 public:
  // Reads the displays; the parameter is left moved.
  TDisplaySearch(const TPlugin& Plugin, int Index);

  // The normalised values that show the word or the number (Written as the
  // user wrote it, for messages); throw EHostError, naming the parameter,
  // when no display shows it, its unit does not fit or it is a ratio where
  // the display shows none.
  float Word(const std::string& Written) const;
  float Number(const TQuantity& Wanted, const std::string& Written) const;

  // "Attack: 0.2 ms to 20 ms", or the displays at both ends for words.
  std::string Range() const;

 private:
  struct TProbe {
    float Normalised;
    std::string Display;
    std::optional<TQuantity> Quantity;
  };
  TProbe Probe(float Normalised) const;
  // The most common unit of the displays that show numbers.
  TUnit CommonUnit() const;
  double WantedBase(const TQuantity& Wanted, const std::string& Written) const;
  // The middle of the first run of points that show it: for a switch or a
  // choice, the value least likely to flip to a neighbour.
  std::optional<float> MiddleOfFirstRun(const std::function<bool(const TProbe&)>& Shows) const;
  std::optional<float> Bisect(double Base) const;
  std::string Refusal(const std::string& Written) const;

  const TPlugin& FPlugin;
  int FIndex;
  std::string FName, FLabel;
  std::vector<TProbe> FScan;
  TUnit FUnit;
  bool FRatio = false;  // the displays show ratios
};
