// A collection that owns its items: freed with the collection, in reverse order.
#pragma once

#include <memory>
#include <vector>

#include "Core/Errors.h"

template <typename T>
class TOwnedCollection {
 public:
  TOwnedCollection() = default;
  ~TOwnedCollection() { Clear(); }
  TOwnedCollection(const TOwnedCollection&) = delete;
  TOwnedCollection& operator=(const TOwnedCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool ValidIndex(int Index) const { return Index >= 0 && Index < Count(); }

  T& Items(int Index) const {
    if (!ValidIndex(Index)) throw IndexOutOfBounds(Index);
    return *FItems[static_cast<size_t>(Index)];
  }
  T& operator[](int Index) const { return Items(Index); }

  T& Add(std::unique_ptr<T> Item) {
    FItems.push_back(std::move(Item));
    return *FItems.back();
  }
  template <typename... Args>
  T& Emplace(Args&&... args) {
    return Add(std::make_unique<T>(std::forward<Args>(args)...));
  }
  void Delete(int Index) {
    if (!ValidIndex(Index)) throw IndexOutOfBounds(Index);
    FItems.erase(FItems.begin() + Index);
  }
  void Clear() {
    while (!FItems.empty()) FItems.pop_back();
  }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};
