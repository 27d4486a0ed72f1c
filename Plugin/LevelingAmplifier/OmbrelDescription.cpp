// What the format bindings know of this plug-in beyond its module's
// configuration: its module, its LV2 URIs, the three levels it measures and
// how an activation clears its history.
// The URIs and the meters' symbols are stored by hosts and never change; a new
// meter goes at the end of the list.
#include <array>

#include "OmbrelDM.h"
#include "VST/PluginDescription.h"

namespace {

using M = TOmbrelDataModule;

TVSTModule* NewModule(TComponent* Owner) { return new TOmbrelDataModule(Owner); }

// The bindings build modules only through NewModule, so the module is always this plug-in's.
template <double (M::*Level)() const>
double Read(const TVSTModule& Module) {
  return (static_cast<const M&>(Module).*Level)();
}
template <void (M::*SetLevel)(double)>
void Show(TVSTModule& Module, double Level_dB) {
  (static_cast<M&>(Module).*SetLevel)(Level_dB);
}

constexpr std::array<TMeterDescription, 3> kMeters = {{
    {"level_in", "Input Level", -120, 24, &Read<&M::InLevel_dB>, &Show<&M::SetInLevel_dB>},
    {"gain_reduction", "Gain Reduction", -120, 0, &Read<&M::GRReduction_dB>, &Show<&M::SetGRReduction_dB>},
    {"level_out", "Output Level", -120, 24, &Read<&M::OutLevel_dB>, &Show<&M::SetOutLevel_dB>},
}};

void ClearHistory(TVSTModule& Module) { static_cast<M&>(Module).ClearHistory(); }

constexpr TPluginDescription kDescription = {
    .NewModule = &NewModule,
    .PluginURI = "urn:ombrel:leveling-amplifier",
    .EditorURI = "urn:ombrel:leveling-amplifier#ui",
    .Meters = kMeters,
    .ClearHistory = &ClearHistory,
    .LV2MinorVersion = 2,
    .LV2MicroVersion = 0,
};

}  // namespace

const TPluginDescription& PluginDescription() { return kDescription; }
