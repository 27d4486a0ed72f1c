#include "SettingsLine.h"

#include <charconv>

#include "Host/HostError.h"
#include "UserText.h"

namespace {

// The display with the label after it, unless it ends in it already.
std::string Shown(const TPlugin& Plugin, int Index) {
  const std::string Display = Trim(Plugin.ParameterDisplay(Index)), Label = Trim(Plugin.ParameterLabel(Index));
  return Label.empty() || WithoutLabel(Display, Label) != Display ? Display : Display + " " + Label;
}

template <class T>
std::string Normalised(T Value) {
  char Text[64];
  const auto [End, Error] = std::to_chars(Text, Text + sizeof Text, Value);
  std::string Written = "@";  // appended, not "@" + string: GCC 12 warns falsely of an overlap (-Wrestrict)
  return Written.append(Text, Error == std::errc() ? End : Text);
}

// Whether --set Name=Text gives the parameter Value again; the parameter is left at Value.
bool ReadsBack(const TPlugin& Plugin, int Index, const std::string& Text, float Value) {
  try {
    ApplyAssignment(Plugin, {Plugin.ParameterName(Index), Text});
  } catch (const EHostError&) {
  }
  const bool Same = Plugin.Parameter(Index) == Value;
  Plugin.SetParameter(Index, Value);
  return Same;
}

// The display, else the float's shortest text, else the text of its exact value, which always reads back.
std::string ValueText(const TPlugin& Plugin, int Index) {
  const float Value = Plugin.Parameter(Index);
  for (const std::string& Text : {Shown(Plugin, Index), Normalised(Value)})
    if (ReadsBack(Plugin, Index, Text, Value)) return Text;
  return Normalised(static_cast<double>(Value));
}

// In single quotes, each quote in it closed, escaped and reopened.
std::string ShellQuoted(const std::string& Text) {
  std::string Quoted = "'";
  for (const char C : Text) Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Quoted + "'";
}

}  // namespace

std::vector<TParameterAssignment> SettingsOf(const TPlugin& Plugin) {
  std::vector<TParameterAssignment> Settings;
  for (int I = 0; I < Plugin.NumParams(); ++I)
    Settings.push_back({Trim(Plugin.ParameterName(I)), ValueText(Plugin, I)});
  return Settings;
}

std::string SetArguments(const std::vector<TParameterAssignment>& Settings) {
  std::string Line;
  for (const TParameterAssignment& Setting : Settings)
    Line += (Line.empty() ? "--set " : " --set ") + ShellQuoted(Setting.Name + "=" + Setting.Value);
  return Line;
}
