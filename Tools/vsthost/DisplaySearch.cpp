#include "DisplaySearch.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Host/HostError.h"
#include "UserText.h"

namespace {

constexpr int kScanSteps = 1024;  // normalised step 1/1024, exact in a float
constexpr int kBisections = 40;

}  // namespace

TDisplaySearch::TDisplaySearch(const TPlugin& Plugin, int Index)
    : FPlugin(Plugin), FIndex(Index), FName(Plugin.ParameterName(Index)), FLabel(Plugin.ParameterLabel(Index)) {
  for (int I = 0; I <= kScanSteps; ++I) FScan.push_back(Probe(static_cast<float>(I) / kScanSteps));
  FUnit = CommonUnit();
  FRatio = std::any_of(FScan.begin(), FScan.end(), [](const TProbe& P) { return P.Quantity && P.Quantity->Ratio; });
}

TDisplaySearch::TProbe TDisplaySearch::Probe(float Normalised) const {
  FPlugin.SetParameter(FIndex, Normalised);
  const std::string Display = FPlugin.ParameterDisplay(FIndex);
  return {Normalised, Display, DisplayedQuantity(Display, FPlugin.ParameterLabel(FIndex))};
}

TUnit TDisplaySearch::CommonUnit() const {
  std::map<std::string, std::pair<int, TUnit>> Counts;
  for (const TProbe& P : FScan)
    if (P.Quantity) {
      auto& [Count, Unit] = Counts[Lower(P.Quantity->Unit.Text)];
      ++Count;
      Unit = P.Quantity->Unit;
    }
  const auto Most = std::max_element(Counts.begin(), Counts.end(),
                                     [](const auto& A, const auto& B) { return A.second.first < B.second.first; });
  return Most == Counts.end() ? TUnit{} : Most->second.second;
}

std::optional<float> TDisplaySearch::MiddleOfFirstRun(const std::function<bool(const TProbe&)>& Shows) const {
  const auto First = std::find_if(FScan.begin(), FScan.end(), Shows);
  if (First == FScan.end()) return std::nullopt;
  const auto Last = std::find_if_not(First, FScan.end(), Shows);
  return First[(Last - First - 1) / 2].Normalised;
}

float TDisplaySearch::Word(const std::string& Written) const {
  const std::string Wanted = Lower(WithoutLabel(Written, FLabel));
  const auto Found =
      MiddleOfFirstRun([&](const TProbe& P) { return Lower(WithoutLabel(P.Display, FLabel)) == Wanted; });
  if (!Found) throw EHostError(Refusal(Written));
  return *Found;
}

float TDisplaySearch::Number(const TQuantity& Wanted, const std::string& Written) const {
  const double Base = WantedBase(Wanted, Written);
  if (auto Found = MiddleOfFirstRun([&](const TProbe& P) { return P.Quantity && P.Quantity->Equals(Base); }))
    return *Found;
  if (auto Found = Bisect(Base)) return *Found;
  throw EHostError(Refusal(Written));
}

double TDisplaySearch::WantedBase(const TQuantity& Wanted, const std::string& Written) const {
  const std::string Parameter = "parameter \"" + FName + "\"";
  if (Wanted.Ratio && !FRatio)
    throw EHostError(Parameter + " shows no ratio; write a plain number, not \"" + Written + "\"");
  if (Wanted.Unit.Text.empty()) return Wanted.Number * FUnit.Scale;
  if (!Wanted.Unit.SameKind(FUnit))
    throw EHostError(Parameter + (FUnit.Text.empty() ? " takes a plain number" : " is in " + FUnit.Text) + ", not \"" +
                     Written + "\"");
  return Wanted.Base();
}

// Narrows the first pair of neighbouring scan points whose numbers lie on
// either side of the wanted number down to the display closest to it.
std::optional<float> TDisplaySearch::Bisect(double Base) const {
  const auto Side = [&](const TProbe& P) { return P.Quantity->Base() < Base; };
  for (std::size_t I = 0; I + 1 < FScan.size(); ++I) {
    TProbe Low = FScan[I], High = FScan[I + 1];
    if (!Low.Quantity || !High.Quantity || Side(Low) == Side(High)) continue;
    for (int Step = 0; Step < kBisections; ++Step) {
      TProbe Middle = Probe(0.5f * (Low.Normalised + High.Normalised));
      if (!Middle.Quantity) break;
      (Side(Middle) == Side(Low) ? Low : High) = Middle;
    }
    const TProbe& Best = std::abs(Low.Quantity->Base() - Base) <= std::abs(High.Quantity->Base() - Base) ? Low : High;
    if (Best.Quantity->Shows(Base)) return Best.Normalised;
  }
  return std::nullopt;
}

std::string TDisplaySearch::Range() const {
  std::vector<double> Bases;
  for (const TProbe& P : FScan)
    if (P.Quantity) Bases.push_back(P.Quantity->Base());
  if (Bases.empty()) return "it reads " + FScan.front().Display + " to " + FScan.back().Display;
  const auto [Least, Most] = std::minmax_element(Bases.begin(), Bases.end());
  return FName + ": " + QuantityText(*Least, FUnit, FRatio) + " to " + QuantityText(*Most, FUnit, FRatio);
}

std::string TDisplaySearch::Refusal(const std::string& Written) const {
  return "parameter \"" + FName + "\" cannot take the value \"" + Written + "\" (" + Range() + ")";
}
