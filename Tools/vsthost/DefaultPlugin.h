// Where vsthost finds the Ombrel Leveling Amplifier when no PLUGIN is given.
// It looks, in order, at
//   - the library built beside it, only for the vsthost of the build tree it
//     was compiled in, so that a developer's build runs what it built,
//     whatever is installed;
//   - <its folder>/../lib/vst/OmbrelLevelingAmplifier.so, where cmake --install
//     puts the library beside <prefix>/bin/vsthost;
//   - ~/.vst/OmbrelLevelingAmplifier.so, where scripts/install-user puts it.
// It looks only when a command needs the plug-in, so help and a command given
// PLUGIN work without one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the places depend on.
struct TPluginPlaces {
  std::filesystem::path Executable;       // the running vsthost; empty when unknown
  std::filesystem::path Home;             // empty when HOME is not set
  std::filesystem::path BuildExecutable;  // the vsthost of the build tree this one was compiled in
  std::filesystem::path BuildPlugin;      // the library that build makes
};

// The running process's: /proc/self/exe, HOME and the build tree's paths.
TPluginPlaces ThisProcessPlaces();

class TDefaultPlugin {
 public:
  explicit TDefaultPlugin(const TPluginPlaces& Places);

  // The first place that holds a file; throws EHostError naming every place
  // looked at when none does.
  std::string Path() const;
  // The places, in order, for the help.
  std::string Help() const;

 private:
  std::string PlaceList() const;  // "A, B or C"

  std::vector<std::filesystem::path> FPlaces;
};
