#include "LV2Module.h"

#include "Core/Application.h"

void TModuleCloser::operator()(TOmbrelDataModule* Module) const noexcept {
  try {
    Module->HostCallClose(0, 0, nullptr, 0.0f);
  } catch (...) {
  }
}

TOpenModule OpenModule() {
  auto* Module = new TOmbrelDataModule(&Application());
  try {
    Module->AfterConstruction();
  } catch (...) {
    Module->Free();
    throw;
  }
  TOpenModule Open(Module);
  Module->HostCallOpen(0, 0, nullptr, 0.0f);
  return Open;
}
