// The bundle's Turtle files, written from the plug-in's own module: names,
// ranges, defaults (its opening values), units, curves and the texts of
// enumerated values come from its parameter table and handlers, the ports
// from the port table, so the description cannot disagree with the code.
#pragma once

#include <string>

#include "OmbrelDM.h"

inline constexpr const char* kPluginTurtleFile = "ombrel-leveling-amplifier.ttl";

// manifest.ttl: the URIs of the plug-in and its editor's UI, their binary (one
// library for both) and their description file.
std::string ManifestTurtle(const std::string& BinaryFile);
// The description of a module just opened, and of its UI: the features it
// needs and the ports it hears of. Raises when a parameter has a unit without
// an LV2 equivalent or the parameters and ports do not match.
std::string PluginTurtle(TOmbrelDataModule& Module);
