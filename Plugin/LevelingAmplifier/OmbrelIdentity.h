// The plug-in's name, vendor and version: its module declares them to a host,
// and its description gives them to the bindings that list the plug-in before
// building a module.
#pragma once

inline constexpr char kOmbrelEffectName[] = "Ombrel Leveling Amplifier";
inline constexpr char kOmbrelVendorName[] = "Brannoch";
inline constexpr char kOmbrelVersion[] = "1.0";
