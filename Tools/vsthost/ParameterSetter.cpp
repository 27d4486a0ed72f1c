#include "ParameterSetter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "HostError.h"

namespace {

constexpr int kScanSteps = 1024;  // normalised step 1/1024, exact in a float
constexpr int kBisections = 40;

std::string Trim(const std::string& Text) {
  const auto blank = [](unsigned char c) { return c <= ' '; };
  auto first = std::find_if_not(Text.begin(), Text.end(), blank);
  auto last = std::find_if_not(Text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
  return std::string(first, last);
}

std::string Lower(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

// Trimmed text without a ratio's "1:" in front ("1:4" is "4").
std::string WithoutRatioPrefix(const std::string& Text) {
  const std::size_t colon = Text.rfind(':');
  return colon == std::string::npos ? Text : Trim(Text.substr(colon + 1));
}

// Trimmed text without the label at its end ("-6 dB" with label "dB" is "-6") and without a ratio prefix.
std::string WithoutLabel(const std::string& Text, const std::string& Label) {
  const std::string text = Trim(Text), label = Lower(Trim(Label));
  if (label.empty() || text.size() < label.size()) return WithoutRatioPrefix(text);
  if (Lower(text.substr(text.size() - label.size())) != label) return WithoutRatioPrefix(text);
  return WithoutRatioPrefix(Trim(text.substr(0, text.size() - label.size())));
}

// The whole text as a number; a comma stands for the decimal point.
std::optional<double> ParseNumber(std::string Text) {
  if (Text.empty()) return std::nullopt;
  if (Text.find('.') == std::string::npos) std::replace(Text.begin(), Text.end(), ',', '.');
  char* end = nullptr;
  const double value = std::strtod(Text.c_str(), &end);
  if (end != Text.c_str() + Text.size() || std::isnan(value)) return std::nullopt;
  return value;
}

// Half a unit of the last digit a number text shows: "3.98" rounds by 0.005.
double RoundingOf(const std::string& Text) {
  const std::size_t point = Text.find_first_of(".,");
  std::size_t decimals = 0;
  while (point != std::string::npos && point + 1 + decimals < Text.size() &&
         std::isdigit(static_cast<unsigned char>(Text[point + 1 + decimals])))
    ++decimals;
  const std::size_t exponent = Text.find_first_of("eE");
  const double scale = exponent == std::string::npos ? 1.0 : std::pow(10.0, std::atof(Text.c_str() + exponent + 1));
  return 0.5 * std::pow(10.0, -static_cast<double>(decimals)) * scale * (1.0 + 1e-9);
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
    for (int i = 0; i <= kScanSteps; ++i) FScan.push_back(Probe(static_cast<float>(i) / kScanSteps));
    if (auto exact = ExactMatch()) return exact;
    return FWantedNumber ? Bisect() : std::nullopt;
  }

  std::string Range() const { return FScan.front().Display + " to " + FScan.back().Display; }

 private:
  TProbe Probe(float Normalised) const {
    FPlugin.SetParameter(FIndex, Normalised);
    const std::string display = FPlugin.ParameterDisplay(FIndex);
    return {Normalised, display, ParseNumber(WithoutLabel(display, FLabel))};
  }

  bool Exact(const TProbe& Probe) const {
    if (Lower(WithoutLabel(Probe.Display, FLabel)) == Lower(WithoutLabel(FWanted, FLabel))) return true;
    return FWantedNumber && Probe.Number && *Probe.Number == *FWantedNumber;
  }

  // The middle of the first run of scan points that show the wanted text:
  // for a switch or a choice, the value least likely to flip to a neighbour.
  std::optional<float> ExactMatch() const {
    auto first = std::find_if(FScan.begin(), FScan.end(), [&](const TProbe& p) { return Exact(p); });
    if (first == FScan.end()) return std::nullopt;
    auto last = std::find_if_not(first, FScan.end(), [&](const TProbe& p) { return Exact(p); });
    return first[(last - first - 1) / 2].Normalised;
  }

  int Side(const TProbe& Probe) const { return *Probe.Number < *FWantedNumber ? -1 : 1; }

  // Narrows the first pair of neighbouring scan points whose numbers lie on
  // either side of the wanted number down to the display closest to it.
  std::optional<float> Bisect() const {
    for (std::size_t i = 0; i + 1 < FScan.size(); ++i) {
      TProbe low = FScan[i], high = FScan[i + 1];
      if (!low.Number || !high.Number || Side(low) == Side(high)) continue;
      for (int step = 0; step < kBisections; ++step) {
        TProbe middle = Probe(0.5f * (low.Normalised + high.Normalised));
        if (!middle.Number) break;
        (Side(middle) == Side(low) ? low : high) = middle;
      }
      const TProbe& best =
          std::abs(*low.Number - *FWantedNumber) <= std::abs(*high.Number - *FWantedNumber) ? low : high;
      if (DisplayMatches(best.Display, FLabel, FWanted)) return best.Normalised;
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
  const std::optional<double> value = ParseNumber(Trim(Assignment.Value.substr(1)));
  if (!value || *value < 0.0 || *value > 1.0)
    throw EHostError("the normalised value of \"" + Assignment.Name + "\" must be a number from 0 to 1, not \"" +
                     Assignment.Value + "\"");
  Plugin.SetParameter(Index, static_cast<float>(*value));
}

// The plug-in's own text conversion, accepted when the display then shows the
// wanted value, or when the text is not a plain number ("2k") and the value moved.
bool ConvertedByPlugin(const TPlugin& Plugin, int Index, const std::string& Wanted, float Before) {
  std::string text = Wanted;
  if (Plugin.Dispatch(effString2Parameter, Index, 0, text.data()) == 0) return false;
  const std::string label = Plugin.ParameterLabel(Index);
  if (DisplayMatches(Plugin.ParameterDisplay(Index), label, Wanted)) return true;
  return !ParseNumber(WithoutLabel(Wanted, label)) && Plugin.Parameter(Index) != Before;
}

void SetDisplayed(const TPlugin& Plugin, int Index, const TParameterAssignment& Assignment) {
  const float original = Plugin.Parameter(Index);
  if (ConvertedByPlugin(Plugin, Index, Assignment.Value, original)) return;
  TSearch search(Plugin, Index, Assignment.Value);
  if (const std::optional<float> found = search.Run()) {
    Plugin.SetParameter(Index, *found);
    return;
  }
  Plugin.SetParameter(Index, original);
  throw EHostError("parameter \"" + Assignment.Name + "\" cannot take the value \"" + Assignment.Value +
                   "\" (it reads " + search.Range() + ")");
}

}  // namespace

TParameterAssignment ParseAssignment(const std::string& Text) {
  const std::size_t equals = Text.find('=');
  if (equals == std::string::npos || Trim(Text.substr(0, equals)).empty())
    throw EHostError("--set expects Name=Value, not \"" + Text + "\"");
  return {Trim(Text.substr(0, equals)), Trim(Text.substr(equals + 1))};
}

int FindParameter(const TPlugin& Plugin, const std::string& Name) {
  for (int i = 0; i < Plugin.NumParams(); ++i)
    if (Lower(Trim(Plugin.ParameterName(i))) == Lower(Trim(Name))) return i;
  throw EHostError("unknown parameter \"" + Name + "\"; 'vsthost info' lists the names");
}

void ApplyAssignment(const TPlugin& Plugin, const TParameterAssignment& Assignment) {
  const int index = FindParameter(Plugin, Assignment.Name);
  if (!Assignment.Value.empty() && Assignment.Value[0] == '@')
    SetNormalised(Plugin, index, Assignment);
  else
    SetDisplayed(Plugin, index, Assignment);
}

std::optional<double> DisplayedNumber(const TPlugin& Plugin, int Index) {
  return ParseNumber(WithoutLabel(Plugin.ParameterDisplay(Index), Plugin.ParameterLabel(Index)));
}

bool DisplayMatches(const std::string& Display, const std::string& Label, const std::string& Wanted) {
  const std::string display = WithoutLabel(Display, Label), wanted = WithoutLabel(Wanted, Label);
  if (Lower(display) == Lower(wanted)) return true;
  const std::optional<double> shown = ParseNumber(display), asked = ParseNumber(wanted);
  return shown && asked && (*shown == *asked || std::abs(*shown - *asked) <= RoundingOf(display));
}
