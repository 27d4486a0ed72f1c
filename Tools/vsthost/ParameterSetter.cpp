#include "ParameterSetter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Host/HostError.h"

namespace {

constexpr int kScanSteps = 1024;  // normalised step 1/1024, exact in a float
constexpr int kBisections = 40;

std::string Trim(const std::string& Text) {
  const auto Blank = [](unsigned char C) { return C <= ' '; };
  auto First = std::find_if_not(Text.begin(), Text.end(), Blank);
  auto Last = std::find_if_not(Text.rbegin(), std::string::const_reverse_iterator(First), Blank).base();
  return std::string(First, Last);
}

std::string Lower(std::string Text) {
  for (char& C : Text)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Text;
}

// Trimmed text without a ratio's "1:" in front ("1:4" is "4").
std::string WithoutRatioPrefix(const std::string& Text) {
  const std::size_t Colon = Text.rfind(':');
  return Colon == std::string::npos ? Text : Trim(Text.substr(Colon + 1));
}

// Trimmed text without the label at its end ("-6 dB" with label "dB" is "-6") and without a ratio prefix.
std::string WithoutLabel(const std::string& Text, const std::string& Label) {
  const std::string Trimmed = Trim(Text), Unit = Lower(Trim(Label));
  if (Unit.empty() || Trimmed.size() < Unit.size()) return WithoutRatioPrefix(Trimmed);
  if (Lower(Trimmed.substr(Trimmed.size() - Unit.size())) != Unit) return WithoutRatioPrefix(Trimmed);
  return WithoutRatioPrefix(Trim(Trimmed.substr(0, Trimmed.size() - Unit.size())));
}

// The whole text as a number; a comma stands for the decimal point.
std::optional<double> ParseNumber(std::string Text) {
  if (Text.empty()) return std::nullopt;
  if (Text.find('.') == std::string::npos) std::replace(Text.begin(), Text.end(), ',', '.');
  char* End = nullptr;
  const double Value = std::strtod(Text.c_str(), &End);
  if (End != Text.c_str() + Text.size() || std::isnan(Value)) return std::nullopt;
  return Value;
}

// Half a unit of the last digit a number text shows: "3.98" rounds by 0.005.
double RoundingOf(const std::string& Text) {
  const std::size_t Point = Text.find_first_of(".,");
  std::size_t Decimals = 0;
  while (Point != std::string::npos && Point + 1 + Decimals < Text.size() &&
         std::isdigit(static_cast<unsigned char>(Text[Point + 1 + Decimals])))
    ++Decimals;
  const std::size_t Exponent = Text.find_first_of("eE");
  const double Scale = Exponent == std::string::npos ? 1.0 : std::pow(10.0, std::atof(Text.c_str() + Exponent + 1));
  return 0.5 * std::pow(10.0, -static_cast<double>(Decimals)) * Scale * (1.0 + 1e-9);
}

// The parameter's display read at one normalised value.
struct TProbe {
  float Normalised;
  std::string Display;
  std::optional<double> Number;
};

class TSearch {
 public:
  TSearch(const TPlugin& Plugin, int Index, const std::string& Wanted)
      : FPlugin(Plugin),
        FIndex(Index),
        FLabel(Plugin.ParameterLabel(Index)),
        FWanted(Wanted),
        FWantedNumber(ParseNumber(WithoutLabel(Wanted, FLabel))) {}

  std::optional<float> Run() {
    for (int I = 0; I <= kScanSteps; ++I) FScan.push_back(Probe(static_cast<float>(I) / kScanSteps));
    if (auto Exact = ExactMatch()) return Exact;
    return FWantedNumber ? Bisect() : std::nullopt;
  }

  std::string Range() const { return FScan.front().Display + " to " + FScan.back().Display; }

 private:
  TProbe Probe(float Normalised) const {
    FPlugin.SetParameter(FIndex, Normalised);
    const std::string Display = FPlugin.ParameterDisplay(FIndex);
    return {Normalised, Display, ParseNumber(WithoutLabel(Display, FLabel))};
  }

  bool Exact(const TProbe& Probe) const {
    if (Lower(WithoutLabel(Probe.Display, FLabel)) == Lower(WithoutLabel(FWanted, FLabel))) return true;
    return FWantedNumber && Probe.Number && *Probe.Number == *FWantedNumber;
  }

  // The middle of the first run of scan points that show the wanted text:
  // for a switch or a choice, the value least likely to flip to a neighbour.
  std::optional<float> ExactMatch() const {
    auto First = std::find_if(FScan.begin(), FScan.end(), [&](const TProbe& P) { return Exact(P); });
    if (First == FScan.end()) return std::nullopt;
    auto Last = std::find_if_not(First, FScan.end(), [&](const TProbe& P) { return Exact(P); });
    return First[(Last - First - 1) / 2].Normalised;
  }

  int Side(const TProbe& Probe) const { return *Probe.Number < *FWantedNumber ? -1 : 1; }

  // Narrows the first pair of neighbouring scan points whose numbers lie on
  // either side of the wanted number down to the display closest to it.
  std::optional<float> Bisect() const {
    for (std::size_t I = 0; I + 1 < FScan.size(); ++I) {
      TProbe Low = FScan[I], High = FScan[I + 1];
      if (!Low.Number || !High.Number || Side(Low) == Side(High)) continue;
      for (int Step = 0; Step < kBisections; ++Step) {
        TProbe Middle = Probe(0.5f * (Low.Normalised + High.Normalised));
        if (!Middle.Number) break;
        (Side(Middle) == Side(Low) ? Low : High) = Middle;
      }
      const TProbe& Best =
          std::abs(*Low.Number - *FWantedNumber) <= std::abs(*High.Number - *FWantedNumber) ? Low : High;
      if (DisplayMatches(Best.Display, FLabel, FWanted)) return Best.Normalised;
    }
    return std::nullopt;
  }

  const TPlugin& FPlugin;
  int FIndex;
  std::string FLabel, FWanted;
  std::optional<double> FWantedNumber;
  std::vector<TProbe> FScan;
};

void SetNormalised(const TPlugin& Plugin, int Index, const TParameterAssignment& Assignment) {
  const std::optional<double> Value = ParseNumber(Trim(Assignment.Value.substr(1)));
  if (!Value || *Value < 0.0 || *Value > 1.0)
    throw EHostError("the normalised value of \"" + Assignment.Name + "\" must be a number from 0 to 1, not \"" +
                     Assignment.Value + "\"");
  Plugin.SetParameter(Index, static_cast<float>(*Value));
}

// The plug-in's own text conversion, accepted when the display then shows the
// wanted value, or when the text is not a plain number ("2k") and the value moved.
bool ConvertedByPlugin(const TPlugin& Plugin, int Index, const std::string& Wanted, float Before) {
  std::string Text = Wanted;
  if (Plugin.Dispatch(effString2Parameter, Index, 0, Text.data()) == 0) return false;
  const std::string Label = Plugin.ParameterLabel(Index);
  if (DisplayMatches(Plugin.ParameterDisplay(Index), Label, Wanted)) return true;
  return !ParseNumber(WithoutLabel(Wanted, Label)) && Plugin.Parameter(Index) != Before;
}

void SetDisplayed(const TPlugin& Plugin, int Index, const TParameterAssignment& Assignment) {
  const float Original = Plugin.Parameter(Index);
  if (ConvertedByPlugin(Plugin, Index, Assignment.Value, Original)) return;
  TSearch Search(Plugin, Index, Assignment.Value);
  if (const std::optional<float> Found = Search.Run()) {
    Plugin.SetParameter(Index, *Found);
    return;
  }
  Plugin.SetParameter(Index, Original);
  throw EHostError("parameter \"" + Assignment.Name + "\" cannot take the value \"" + Assignment.Value +
                   "\" (it reads " + Search.Range() + ")");
}

}  // namespace

TParameterAssignment ParseAssignment(const std::string& Text) {
  const std::size_t Equals = Text.find('=');
  if (Equals == std::string::npos || Trim(Text.substr(0, Equals)).empty())
    throw EHostError("--set expects Name=Value, not \"" + Text + "\"");
  return {Trim(Text.substr(0, Equals)), Trim(Text.substr(Equals + 1))};
}

int FindParameter(const TPlugin& Plugin, const std::string& Name) {
  for (int I = 0; I < Plugin.NumParams(); ++I)
    if (Lower(Trim(Plugin.ParameterName(I))) == Lower(Trim(Name))) return I;
  throw EHostError("unknown parameter \"" + Name + "\"; 'vsthost info' lists the names");
}

void ApplyAssignment(const TPlugin& Plugin, const TParameterAssignment& Assignment) {
  const int Index = FindParameter(Plugin, Assignment.Name);
  if (!Assignment.Value.empty() && Assignment.Value[0] == '@')
    SetNormalised(Plugin, Index, Assignment);
  else
    SetDisplayed(Plugin, Index, Assignment);
}

std::optional<double> DisplayedNumber(const TPlugin& Plugin, int Index) {
  return ParseNumber(WithoutLabel(Plugin.ParameterDisplay(Index), Plugin.ParameterLabel(Index)));
}

bool DisplayMatches(const std::string& Display, const std::string& Label, const std::string& Wanted) {
  const std::string DisplayText = WithoutLabel(Display, Label), WantedText = WithoutLabel(Wanted, Label);
  if (Lower(DisplayText) == Lower(WantedText)) return true;
  const std::optional<double> Shown = ParseNumber(DisplayText), Asked = ParseNumber(WantedText);
  return Shown && Asked && (*Shown == *Asked || std::abs(*Shown - *Asked) <= RoundingOf(DisplayText));
}
