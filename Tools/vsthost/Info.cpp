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
  std::vector<std::string> Names;
  for (int I = 0; I < Plugin->numPrograms; ++I) Names.push_back(Plugin.Text(effGetProgramNameIndexed, I));
  if (Names.size() == 1 && Names[0].empty()) Names[0] = Plugin.Text(effGetProgramName);
  return Names;
}

std::vector<TParameterInfo> ReadParameters(const TPlugin& Plugin) {
  std::vector<TParameterInfo> Parameters;
  for (int I = 0; I < Plugin.NumParams(); ++I)
    Parameters.push_back({Plugin.ParameterName(I), Plugin.ParameterLabel(I), Plugin.ParameterDisplay(I),
                          Plugin.Parameter(I), Plugin.Dispatch(effCanBeAutomated, I) != 0});
  return Parameters;
}

std::vector<TCanDoAnswer> ReadCanDos(const TPlugin& Plugin) {
  std::vector<TCanDoAnswer> Answers;
  for (const char* Text : kCanDoTexts) {
    std::string Copy = Text;  // the plug-in receives a writable, terminated copy
    Answers.push_back({Text, Plugin.Dispatch(effCanDo, 0, 0, Copy.data())});
  }
  return Answers;
}

}  // namespace

TPluginInfo ReadInfo(const TPlugin& Plugin) {
  const TVSTEffect& Effect = *Plugin.Record();
  TPluginInfo Info;
  Info.Path = Plugin.Path();
  Info.EffectName = Plugin.Text(effGetEffectName);
  Info.Vendor = Plugin.Text(effGetVendorString);
  Info.Product = Plugin.Text(effGetProductString);
  Info.Version = Effect.Version;
  Info.VendorVersion = static_cast<TVstInt32>(Plugin.Dispatch(effGetVendorVersion));
  Info.VstVersion = static_cast<TVstInt32>(Plugin.Dispatch(effGetVstVersion));
  Info.UniqueId = Effect.UniqueID;
  Info.Category = Plugin.Dispatch(effGetPlugCategory);
  Info.Flags = Effect.EffectFlags;
  Info.Inputs = Effect.numInputs;
  Info.Outputs = Effect.numOutputs;
  Info.Latency = Effect.InitialDelay;
  Info.TailSize = static_cast<int>(Plugin.Dispatch(effGetTailSize));
  Info.CurrentProgram = static_cast<int>(Plugin.Dispatch(effGetProgram));
  Info.Programs = ReadPrograms(Plugin);
  Info.Parameters = ReadParameters(Plugin);
  Info.CanDos = ReadCanDos(Plugin);
  return Info;
}

std::string UniqueIdText(TVstInt32 Id) {
  std::string Text;
  for (int Shift = 24; Shift >= 0; Shift -= 8) {
    const unsigned char C = static_cast<unsigned char>(static_cast<std::uint32_t>(Id) >> Shift);
    Text += (C >= 0x20 && C < 0x7F) ? static_cast<char>(C) : '.';
  }
  return Text;
}

std::string CategoryName(TVstIntPtr Category) {
  if (Category < 0 || Category >= static_cast<TVstIntPtr>(kCategoryNames.size()))
    return "category " + std::to_string(Category);
  return kCategoryNames[Category];
}

std::vector<std::string> FlagNames(TVstInt32 Flags) {
  std::vector<std::string> Names;
  for (int Bit = 0; Bit < 32; ++Bit) {
    if (!((static_cast<std::uint32_t>(Flags) >> Bit) & 1)) continue;
    Names.push_back(Bit < static_cast<int>(kFlagNames.size()) ? kFlagNames[Bit] : "bit" + std::to_string(Bit));
  }
  return Names;
}
