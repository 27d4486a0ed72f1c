// A collection that owns its items. Items are freed with the collection, from
// the first to the last, and when they are deleted.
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

  // Raises "Index out of bounds (%d)" for an index outside the collection.
  T& Items(int Index) const {
    if (!ValidIndex(Index)) throw IndexOutOfBounds(Index);
    return *FItems[static_cast<size_t>(Index)];
  }
  T& operator[](int Index) const { return Items(Index); }

  T& Add(std::unique_ptr<T> Item) { return Insert(Count(), std::move(Item)); }
  // Index may be Count(), which appends.
  T& Insert(int Index, std::unique_ptr<T> Item) {
    if (Index < 0 || Index > Count()) throw IndexOutOfBounds(Index);
    T& Inserted = *Item;
    FItems.insert(FItems.begin() + Index, std::move(Item));
    return Inserted;
  }
  void Delete(int Index) {
    if (!ValidIndex(Index)) throw IndexOutOfBounds(Index);
    FItems.erase(FItems.begin() + Index);
  }
  void Clear() {
    while (!FItems.empty()) FItems.erase(FItems.begin());
  }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};
