#include "Core/Application.h"

TApplication::~TApplication() { DestroyComponents(); }

void TApplication::InsertComponent(TComponent* Component) {
  std::lock_guard<std::mutex> Guard(FLock);
  TComponent::InsertComponent(Component);
}

void TApplication::RemoveComponent(TComponent* Component) {
  std::lock_guard<std::mutex> Guard(FLock);
  TComponent::RemoveComponent(Component);
}
