// What a plug-in gives the format bindings beyond its module's own
// configuration: how to build its module, its identities in the formats that
// name plug-ins by text, the name, vendor and version its module declares
// (for a host that lists a plug-in before building one), and the levels it
// measures. The plug-in defines
// PluginDescription(); the bindings include this header and never the
// plug-in's own, so a binding serves any plug-in built on the framework.
#pragma once

#include <span>

#include "Core/Component.h"

class TVSTModule;

// A level the module measures, which hosts are shown in dB. Level reads it as
// an amplitude (1 = full scale) on any thread without the module's lock; the
// driver converts it (TModuleDriver::ReadMeter). Show gives a module that does
// not process (an editor's beside a host's instance) a level in dB measured
// elsewhere; its Level gives it back until the module measures its own.
struct TMeterDescription {
  const char* Symbol;  // fixed, like a parameter's
  const char* Name;
  float Minimum_dB, Maximum_dB;
  double (*Level)(const TVSTModule& Module);
  void (*Show)(TVSTModule& Module, double Level_dB);
  const char* Comment;  // what it measures, for hosts that show it
};

struct TPluginDescription {
  // A new module of the plug-in's class, owned by Owner, not yet configured.
  TVSTModule* (*NewModule)(TComponent* Owner);
  // The URIs hosts store for the plug-in (LV2, and CLAP's plug-in id) and its editor's UI (LV2).
  const char* PluginURI;
  const char* EditorURI;
  // In the order their identities are frozen: new meters only at the end.
  std::span<const TMeterDescription> Meters;
  // As the module's effGetEffectName, effGetVendorString and its version text.
  const char* Name = nullptr;
  const char* Vendor = nullptr;
  const char* Version = nullptr;
  // Returns everything of the module that depends on earlier blocks (its
  // filters' and detectors' states, its level followers) to what a new
  // instance starts with, so that its next block renders as a new instance's.
  // Null for a module without history.
  void (*ClearHistory)(TVSTModule& Module) = nullptr;
  // The LV2 release (lv2:minorVersion, lv2:microVersion), which hosts compare
  // between bundles of the same URI: both even and the minor above 0, since
  // LV2 counts a minor version of 0 and odd numbers as development builds that
  // hosts hide. The minor goes up by 2 when ports are added, the micro by 2
  // with any other release.
  int LV2MinorVersion = 0, LV2MicroVersion = 0;
  // What hosts show of the plug-in beside its name (LV2): what it does, the
  // licence's URI, and who maintains it with their page, which may be an
  // address relative to the bundle. Null: none.
  const char* Comment = nullptr;
  const char* License = nullptr;
  const char* Maintainer = nullptr;
  const char* MaintainerPage = nullptr;
  // One line of what the plug-in does, for hosts that show it in their lists (CLAP). Null: none.
  const char* Summary = nullptr;
};

const TPluginDescription& PluginDescription();
