// The user manual that ships with the plug-in: where it lies relative to the
// library holding this code, and the address the logo opens.
//
// The manual is a folder, kOmbrelManualFolder, holding the page and its
// picture. It is looked for beside the library (a user's copy of both in a VST
// folder such as ~/.vst, the Windows zip) and then in the installed layout,
// <prefix>/share/doc/<folder> for a library in <prefix>/lib/vst; each for the
// library's path as loaded and then with its links resolved.
#pragma once

#include <filesystem>
#include <string>

inline constexpr char kOmbrelManualFolder[] = "ombrel-leveling-amplifier";
inline constexpr char kOmbrelManualPage[] = "manual.html";

// The file this code was loaded from (the plug-in library in a host); empty if unknown.
std::filesystem::path OmbrelModulePath();

// The manual page for a library at LibraryPath, its links and ".." resolved;
// empty when there is none.
std::filesystem::path FindOmbrelManual(const std::filesystem::path& LibraryPath);

// The file: address of this library's manual page; empty when there is none,
// which the opener refuses, so a click then opens nothing.
std::string OmbrelManualAddress();
