#include "LV2TopLevelWindow.h"

TLV2TopLevelWindow::TLV2TopLevelWindow(const std::string& Title, int Width, int Height)
    : FWindow(CreateNativeTopLevelWindow(*this, Title, {0, 0, Width, Height})) {}

void* TLV2TopLevelWindow::Handle() const { return reinterpret_cast<void*>(FWindow->Handle()); }

bool TLV2TopLevelWindow::CloseRequested() {
  FWindow->ProcessEvents();
  return FCloseRequested;
}
