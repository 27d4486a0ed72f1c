// What the format bindings know of this plug-in beyond its module's
// configuration: its module, its LV2 URIs, the three levels it measures, its
// name, vendor and version, how an activation clears its history, its LV2
// release and what hosts show of it (at length for LV2, in one line for CLAP).
// The URIs and the meters' symbols are stored by hosts and never change; a new
// meter goes at the end of the list.
#include <array>

#include "OmbrelDM.h"
#include "OmbrelIdentity.h"
#include "VST/PluginDescription.h"

namespace {

using M = TOmbrelDataModule;

TVSTModule* NewModule(TComponent* Owner) { return new TOmbrelDataModule(Owner); }

// The bindings build modules only through NewModule, so the module is always this plug-in's.
template <double (M::*Amplitude)() const>
double Level(const TVSTModule& Module) {
  return (static_cast<const M&>(Module).*Amplitude)();
}
template <void (M::*SetLevel)(double)>
void Show(TVSTModule& Module, double Level_dB) {
  (static_cast<M&>(Module).*SetLevel)(Level_dB);
}

constexpr std::array<TMeterDescription, 3> kMeters = {{
    {"level_in", "Input Level", -120, 24, &Level<&M::InLevel>, &Show<&M::SetInLevel_dB>,
     "The input level, of both channels summed."},
    {"gain_reduction", "Gain Reduction", -120, 0, &Level<&M::GRReduction>, &Show<&M::SetGRReduction_dB>,
     "The gain reduction the compressor applies right now (0 dB: none)."},
    {"level_out", "Output Level", -120, 24, &Level<&M::OutLevel>, &Show<&M::SetOutLevel_dB>,
     "The output level, of both channels summed."},
}};

void ClearHistory(TVSTModule& Module) { static_cast<M&>(Module).ClearHistory(); }

constexpr TPluginDescription kDescription = {
    .NewModule = &NewModule,
    .PluginURI = "urn:ombrel:leveling-amplifier",
    .EditorURI = "urn:ombrel:leveling-amplifier#ui",
    .Meters = kMeters,
    .Name = kOmbrelEffectName,
    .Vendor = kOmbrelVendorName,
    .Version = kOmbrelVersion,
    .ClearHistory = &ClearHistory,
    .LV2MinorVersion = 2,
    .LV2MicroVersion = 0,
    .Comment =
        "A stereo leveling amplifier: a feed-forward compressor with a fixed threshold at full scale, driven "
        "harder or softer by its input gain. Both channels get the same gain from one detector that hears "
        "their sum through a high-pass filter, so the stereo image stays put; a mix control blends the "
        "processed signal with the unprocessed one.",
    .License = "http://opensource.org/licenses/MIT",
    .Maintainer = "The Ombrel Leveling Amplifier developers",
    // The user manual the bundle carries (kOmbrelManualFolder, kOmbrelManualPage): a page that is there
    // wherever the bundle is installed.
    .MaintainerPage = "ombrel-leveling-amplifier/manual.html",
    .Summary = "A stereo, gain-linked leveling amplifier with a high-pass in its detector",
};

}  // namespace

const TPluginDescription& PluginDescription() { return kDescription; }
