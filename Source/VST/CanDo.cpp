#include "VST/CanDo.h"

namespace {

// clang-format off
constexpr std::string_view kCanDoTexts[kVstCanDoCount] = {
    "sendVstEvents",       "sendVstMidiEvent",    "sendVstTimeInfo",    "receiveVstEvents",
    "receiveVstMidiEvent", "receiveVstTimeInfo",  "offline",            "plugAsChannelInsert",
    "plugAsSend",          "mixDryWet",           "noRealTime",         "multipass",
    "metapass",            "1in1out",             "1in2out",            "2in1out",
    "2in2out",             "2in4out",             "4in2out",            "4in4out",
    "4in8out",             "8in4out",             "8in8out",            "midiProgramNames",
    "LiveWithoutToolbar",  "conformsToWindowRules", "bypass",           "hasCockosExtensions",
    "ChainPluginAPI"};
// clang-format on

}  // namespace

std::string_view CanDoText(TVstCanDo Member) { return kCanDoTexts[Member]; }

std::optional<TVstCanDo> CanDoFromText(std::string_view Text) {
  for (int i = 0; i < kVstCanDoCount; ++i)
    if (kCanDoTexts[i] == Text) return static_cast<TVstCanDo>(i);
  return std::nullopt;
}
