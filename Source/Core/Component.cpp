#include "Core/Component.h"

#include <algorithm>
#include <exception>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

// The component is destroyed even when BeforeDestruction raises; the error follows.
void TComponent::Free() {
  std::exception_ptr Error;
  try {
    BeforeDestruction();
  } catch (...) {
    Error = std::current_exception();
  }
  delete this;
  if (Error) std::rethrow_exception(Error);
}

void TComponent::InsertComponent(TComponent* Component) { FComponents.push_back(Component); }

void TComponent::RemoveComponent(TComponent* Component) {
  auto it = std::find(FComponents.rbegin(), FComponents.rend(), Component);
  if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
  Component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) FComponents.back()->Free();
}
