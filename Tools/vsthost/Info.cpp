#include "Info.h"

#include <array>

namespace {

// clang-format off
// The can-do texts a plug-in may answer, in the published order.
constexpr std::array<const char*, 29> kCanDoTexts = {
    "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents", "receiveVstMidiEvent",
    "receiveVstTimeInfo", "offline", "plugAsChannelInsert", "plugAsSend", "mixDryWet", "noRealTime",
    "multipass", "metapass", "1in1out", "1in2out", "2in1out", "2in2out", "2in4out", "4in2out", "4in4out",
    "4in8out", "8in4out", "8in8out", "midiProgramNames", "LiveWithoutToolbar", "conformsToWindowRules",
    "bypass", "hasCockosExtensions", "ChainPluginAPI"};

constexpr std::array<const char*, 13> kFlagNames = {
    "HasEditor", "HasClip", "HasVu", "CanMono", "CanReplacing", "ProgramChunks", "Unused1", "Unused2",
    "IsSynth", "NoSoundInStop", "ExtIsAsync", "ExtHasBuffer", "CanDoubleReplacing"};

constexpr std::array<const char*, 12> kCategoryNames = {
    "Unknown", "Effect", "Synth", "Analysis", "Mastering", "Spacializer", "RoomFx", "SurroundFx",
    "Restoration", "OfflineProcess", "Shell", "Generator"};
// clang-format on

std::vector<std::string> ReadPrograms(const TPlugin& Plugin) {
  std::vector<std::string> names;
  for (int i = 0; i < Plugin.Effect().numPrograms; ++i) names.push_back(Plugin.Text(effGetProgramNameIndexed, i));
  if (names.size() == 1 && names[0].empty()) names[0] = Plugin.Text(effGetProgramName);
  return names;
}

std::vector<TParameterInfo> ReadParameters(const TPlugin& Plugin) {
  std::vector<TParameterInfo> parameters;
  for (int i = 0; i < Plugin.NumParams(); ++i)
    parameters.push_back({Plugin.ParameterName(i), Plugin.ParameterLabel(i), Plugin.ParameterDisplay(i),
                          Plugin.Parameter(i), Plugin.Dispatch(effCanBeAutomated, i) != 0});
  return parameters;
}

std::vector<TCanDoAnswer> ReadCanDos(const TPlugin& Plugin) {
  std::vector<TCanDoAnswer> answers;
  for (const char* text : kCanDoTexts) {
    std::string copy = text;  // the plug-in receives a writable, terminated copy
    answers.push_back({text, Plugin.Dispatch(effCanDo, 0, 0, copy.data())});
  }
  return answers;
}

}  // namespace

TPluginInfo ReadInfo(const TPlugin& Plugin) {
  const TVSTEffect& effect = Plugin.Effect();
  TPluginInfo info;
  info.Path = Plugin.Path();
  info.EffectName = Plugin.Text(effGetEffectName);
  info.Vendor = Plugin.Text(effGetVendorString);
  info.Product = Plugin.Text(effGetProductString);
  info.Version = effect.Version;
  info.VendorVersion = static_cast<TVstInt32>(Plugin.Dispatch(effGetVendorVersion));
  info.VstVersion = static_cast<TVstInt32>(Plugin.Dispatch(effGetVstVersion));
  info.UniqueId = effect.UniqueID;
  info.Category = Plugin.Dispatch(effGetPlugCategory);
  info.Flags = effect.EffectFlags;
  info.Inputs = effect.numInputs;
  info.Outputs = effect.numOutputs;
  info.Latency = effect.InitialDelay;
  info.TailSize = static_cast<int>(Plugin.Dispatch(effGetTailSize));
  info.CurrentProgram = static_cast<int>(Plugin.Dispatch(effGetProgram));
  info.Programs = ReadPrograms(Plugin);
  info.Parameters = ReadParameters(Plugin);
  info.CanDos = ReadCanDos(Plugin);
  return info;
}

std::string UniqueIdText(TVstInt32 Id) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned char c = static_cast<unsigned char>(static_cast<std::uint32_t>(Id) >> shift);
    text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  return text;
}

std::string CategoryName(TVstIntPtr Category) {
  if (Category < 0 || Category >= static_cast<TVstIntPtr>(kCategoryNames.size()))
    return "category " + std::to_string(Category);
  return kCategoryNames[Category];
}

std::vector<std::string> FlagNames(TVstInt32 Flags) {
  std::vector<std::string> names;
  for (int bit = 0; bit < 32; ++bit) {
    if (!((static_cast<std::uint32_t>(Flags) >> bit) & 1)) continue;
    names.push_back(bit < static_cast<int>(kFlagNames.size()) ? kFlagNames[bit] : "bit" + std::to_string(bit));
  }
  return names;
}
