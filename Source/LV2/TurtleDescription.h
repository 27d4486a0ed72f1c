// The bundle's Turtle files, written from the plug-in's own module: names,
// symbols, ranges, defaults (its opening values), units, curves, designations
// and the texts of enumerated values come from its parameter table and
// handlers, the meters from its meter list, the port indices from the port
// layout, so the description cannot disagree with the code.
#pragma once

#include <string>

#include "VST/ModuleDriver.h"

inline constexpr const char* kPluginTurtleFile = "ombrel-leveling-amplifier.ttl";

// The bundle's binaries, by file name: the plug-in's and its UI's.
struct TBundleBinaries {
  std::string Plugin, UI;
};

// manifest.ttl: the URIs of the plug-in and its editor's UI, each with its
// binary, and their description file.
std::string ManifestTurtle(const TPluginDescription& Plugin, const TBundleBinaries& Binaries);
// The description of a module just opened, and of its UI: the binaries, the
// features the UI needs and the ports it hears of. Raises when a parameter has no
// symbol or a unit without an LV2 equivalent, or the module's channels are not the audio ports'.
std::string PluginTurtle(TModuleDriver& Driver, const TBundleBinaries& Binaries);
