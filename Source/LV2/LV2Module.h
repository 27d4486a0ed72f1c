// The module an LV2 instance runs: the plug-in's own module, built and
// configured the way the VST 2.4 entry builds it and opened the way effOpen
// opens it, so its OnCreate and OnOpen run as in a VST host. An LV2 host has
// no audio-master callback: the module is left without one, so its calls into
// the host answer 0 and the VST host handshake does not run.
#pragma once

#include <memory>

#include "OmbrelDM.h"

// Closes the module as effClose does: OnClose runs, then the module is destroyed.
struct TModuleCloser {
  void operator()(TOmbrelDataModule* Module) const noexcept;
};
using TOpenModule = std::unique_ptr<TOmbrelDataModule, TModuleCloser>;

// Raises on failure; a module that was half built is freed.
TOpenModule OpenModule();
