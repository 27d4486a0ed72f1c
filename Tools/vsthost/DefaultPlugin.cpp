#include "DefaultPlugin.h"

#include <cstdlib>
#include <system_error>

#include "Host/HostError.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLibrary = "OmbrelLevelingAmplifier.so";

bool IsBuildExecutable(const TPluginPlaces& Places) {
  std::error_code Error;
  return !Places.Executable.empty() && fs::equivalent(Places.Executable, Places.BuildExecutable, Error);
}

}  // namespace

TPluginPlaces ThisProcessPlaces() {
  std::error_code Error;
  const char* Home = std::getenv("HOME");
  return {fs::read_symlink("/proc/self/exe", Error), Home ? Home : "", VSTHOST_BUILD_EXECUTABLE, VSTHOST_BUILD_PLUGIN};
}

TDefaultPlugin::TDefaultPlugin(const TPluginPlaces& Places) {
  if (IsBuildExecutable(Places)) FPlaces.push_back(Places.BuildPlugin);
  if (!Places.Executable.empty())
    FPlaces.push_back((Places.Executable.parent_path() / ".." / "lib" / "vst" / kLibrary).lexically_normal());
  if (!Places.Home.empty()) FPlaces.push_back(Places.Home / ".vst" / kLibrary);
}

std::string TDefaultPlugin::Path() const {
  std::error_code Error;
  for (const fs::path& Place : FPlaces)
    if (fs::is_regular_file(Place, Error)) return Place.string();
  throw EHostError("no PLUGIN given, and no Ombrel Leveling Amplifier in " + PlaceList() +
                   "; give the plug-in's path as PLUGIN");
}

std::string TDefaultPlugin::Help() const {
  return "PLUGIN defaults to the Ombrel Leveling Amplifier, the first found of " + PlaceList() +
         ". A vsthost run from its build tree loads the library built there first; any other looks in "
         "../lib/vst beside its own folder (where cmake --install puts both), then in ~/.vst (scripts/install-user).";
}

std::string TDefaultPlugin::PlaceList() const {
  std::string Text;
  for (std::size_t I = 0; I < FPlaces.size(); ++I)
    Text += (I == 0 ? "" : I + 1 == FPlaces.size() ? " or " : ", ") + FPlaces[I].string();
  return Text.empty() ? "no place (neither the executable nor HOME is known)" : Text;
}
