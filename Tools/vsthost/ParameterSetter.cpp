#include "ParameterSetter.h"

#include "DisplaySearch.h"
#include "Host/HostError.h"
#include "Quantity.h"
#include "UserText.h"

namespace {

void SetNormalised(const TPlugin& Plugin, int Index, const TParameterAssignment& Assignment) {
  const std::optional<TQuantity> Value = ParseQuantity(Assignment.Value.substr(1));
  if (!Value || !Value->Unit.Text.empty() || Value->Ratio || !(Value->Number >= 0.0 && Value->Number <= 1.0))
    throw EHostError("the normalised value of \"" + Assignment.Name + "\" must be a number from 0 to 1, not \"" +
                     Assignment.Value + "\"");
  Plugin.SetParameter(Index, static_cast<float>(Value->Number));
}

// The plug-in's own text conversion, accepted when the display then shows the
// wanted value or the value moved.
bool ConvertedByPlugin(const TPlugin& Plugin, int Index, const std::string& Wanted) {
  const float Before = Plugin.Parameter(Index);
  std::string Text = Wanted;
  if (Plugin.Dispatch(effString2Parameter, Index, 0, Text.data()) == 0) return false;
  return DisplayMatches(Plugin.ParameterDisplay(Index), Plugin.ParameterLabel(Index), Wanted) ||
         Plugin.Parameter(Index) != Before;
}

void SetDisplayed(const TPlugin& Plugin, int Index, const TParameterAssignment& Assignment) {
  const std::optional<TQuantity> Wanted = ParseQuantity(Assignment.Value);
  const bool OursToRead = Wanted && (Wanted->Unit.Text.empty() || Wanted->Unit.Known);
  if (!OursToRead && ConvertedByPlugin(Plugin, Index, Assignment.Value)) return;
  const float Original = Plugin.Parameter(Index);
  try {
    const TDisplaySearch Search(Plugin, Index);
    Plugin.SetParameter(Index, Wanted ? Search.Number(*Wanted, Assignment.Value) : Search.Word(Assignment.Value));
  } catch (const EHostError&) {
    Plugin.SetParameter(Index, Original);
    throw;
  }
}

}  // namespace

TParameterAssignment ParseAssignment(const std::string& Text) {
  const std::size_t Equals = Text.find('=');
  if (Equals == std::string::npos || Trim(Text.substr(0, Equals)).empty())
    throw EHostError("--set expects Name=Value, not \"" + Text + "\"");
  const TParameterAssignment Assignment{Trim(Text.substr(0, Equals)), Trim(Text.substr(Equals + 1))};
  if (Assignment.Value.rfind('@', 0) != 0) ParseQuantity(Assignment.Value);
  return Assignment;
}

int FindParameter(const TPlugin& Plugin, const std::string& Name) {
  for (int I = 0; I < Plugin.NumParams(); ++I)
    if (Lower(Trim(Plugin.ParameterName(I))) == Lower(Trim(Name))) return I;
  throw EHostError("unknown parameter \"" + Name + "\"; 'vsthost info' lists the names");
}

void ApplyAssignment(const TPlugin& Plugin, const TParameterAssignment& Assignment) {
  const int Index = FindParameter(Plugin, Assignment.Name);
  if (Assignment.Value.rfind('@', 0) == 0)
    SetNormalised(Plugin, Index, Assignment);
  else
    SetDisplayed(Plugin, Index, Assignment);
}

std::optional<double> DisplayedNumber(const TPlugin& Plugin, int Index) {
  const std::optional<TQuantity> Shown =
      DisplayedQuantity(Plugin.ParameterDisplay(Index), Plugin.ParameterLabel(Index));
  if (!Shown) return std::nullopt;
  return Shown->Number;
}

bool DisplayMatches(const std::string& Display, const std::string& Label, const std::string& Wanted) {
  if (Lower(WithoutLabel(Display, Label)) == Lower(WithoutLabel(Wanted, Label))) return true;
  const std::optional<TQuantity> Shown = DisplayedQuantity(Display, Label), Asked = DisplayedQuantity(Wanted, Label);
  return Shown && Asked && Shown->Unit.SameKind(Asked->Unit) && Shown->Shows(Asked->Base());
}
