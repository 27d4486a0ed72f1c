// Component ownership: a component owns the components created with it as
// owner and frees them with itself, in reverse order of creation.
#pragma once

#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }

  // Destroys the component: BeforeDestruction runs while the whole object still exists.
  void Free();

 protected:
  virtual void BeforeDestruction() {}
  virtual void InsertComponent(TComponent* Component);
  virtual void RemoveComponent(TComponent* Component);
  void DestroyComponents();

 private:
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
};
