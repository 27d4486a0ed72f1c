#include "Core/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Free() {
  BeforeDestruction();
  delete this;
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
