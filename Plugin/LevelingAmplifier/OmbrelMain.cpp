// The library's only exports: the entry function under both of its names.
#include "OmbrelDM.h"

#if defined(_WIN32)
#define OMBREL_EXPORT extern "C" __declspec(dllexport)
#else
#define OMBREL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

OMBREL_EXPORT TVSTEffect* VST_CALL VSTPluginMain(TAudioMasterCallback AudioMaster) {
  return CreateVSTEffect<TOmbrelDataModule>(AudioMaster);
}

// Older hosts look for "main"; C++ reserves that name, so the symbol is named directly.
OMBREL_EXPORT TVSTEffect* VST_CALL VSTPluginMainAlias(TAudioMasterCallback AudioMaster) __asm__("main");
OMBREL_EXPORT TVSTEffect* VST_CALL VSTPluginMainAlias(TAudioMasterCallback AudioMaster) {
  return CreateVSTEffect<TOmbrelDataModule>(AudioMaster);
}
