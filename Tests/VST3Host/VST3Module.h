// A VST 3 bundle's library loaded as a host loads it: on Linux dlopen, then
// ModuleEntry with the library's handle, on Windows LoadLibrary, then InitDll;
// then the factory. The factory released, ModuleExit or ExitDll and the
// library closed when it goes.
#pragma once

#include "VST3/VST3Interfaces.h"

#include <string>

class TVST3Module {
 public:
  // Throws std::runtime_error naming the step that failed.
  explicit TVST3Module(const std::string& BundlePath);
  ~TVST3Module();
  TVST3Module(const TVST3Module&) = delete;
  TVST3Module& operator=(const TVST3Module&) = delete;

  Vst3::IPluginFactory& Factory() const { return *FFactory; }

  // The bundle's library for this machine: <Name>.vst3/Contents/x86_64-linux/<Name>.so, or
  // <Name>.vst3/Contents/x86_64-win/<Name>.vst3.
  static std::string LibraryPath(const std::string& BundlePath);

 private:
  void Unload();

  void* FLibrary = nullptr;
  bool FEntered = false;
  Vst3::IPluginFactory* FFactory = nullptr;
};
