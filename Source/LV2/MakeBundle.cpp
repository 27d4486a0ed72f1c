// Build-time tool: writes the bundle's Turtle files from the plug-in's module.
//   ombrel_lv2_turtle BUNDLE_DIRECTORY PLUGIN_BINARY_FILE_NAME UI_BINARY_FILE_NAME
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "TurtleDescription.h"

namespace {

void Write(const std::string& Path, const std::string& Text) {
  std::ofstream File(Path, std::ios::binary | std::ios::trunc);
  File << Text;
  if (!File.flush()) throw std::runtime_error("cannot write " + Path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " BUNDLE_DIRECTORY PLUGIN_BINARY_FILE_NAME UI_BINARY_FILE_NAME\n";
    return 2;
  }
  try {
    const std::string Bundle = argv[1];
    const TBundleBinaries Binaries{argv[2], argv[3]};
    TModuleDriver Driver(PluginDescription());
    Write(Bundle + "/" + kPluginTurtleFile, PluginTurtle(Driver, Binaries));
    Write(Bundle + "/manifest.ttl", ManifestTurtle(Driver.Plugin(), Binaries));
    return 0;
  } catch (const std::exception& Error) {
    std::cerr << argv[0] << ": " << Error.what() << "\n";
    return 1;
  }
}
