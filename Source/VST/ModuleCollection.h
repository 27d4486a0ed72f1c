// The owned collections of a module's parameter properties, categories and
// programs: items are created by the collection with the module and their
// position, freed with it from index 0 up, and the module is told about every
// item added or removed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Errors.h"

class TVSTModuleWithPrograms;

template <typename TItem>
class TModuleCollection {
 public:
  explicit TModuleCollection(TVSTModuleWithPrograms& Module) : FModule(Module) {}
  virtual ~TModuleCollection() {
    while (!FItems.empty()) FItems.erase(FItems.begin());
  }
  TModuleCollection(const TModuleCollection&) = delete;
  TModuleCollection& operator=(const TModuleCollection&) = delete;

  TVSTModuleWithPrograms& VSTModule() const { return FModule; }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool ValidIndex(int Index) const { return Index >= 0 && Index < Count(); }

  // Raises "Index out of bounds (%d)" for an index outside the collection.
  TItem& Items(int Index) const {
    if (!ValidIndex(Index)) throw IndexOutOfBounds(Index);
    return *FItems[static_cast<size_t>(Index)];
  }
  // Writing an item assigns Value to it.
  void SetItems(int Index, const TItem& Value) { Items(Index).Assign(Value); }

  TItem& Add() { return Insert(Count()); }
  TItem& Insert(int Index) {
    if (Index < 0 || Index > Count()) throw IndexOutOfBounds(Index);
    auto Item = std::make_unique<TItem>(FModule, Index);
    TItem& Added = *Item;
    FItems.insert(FItems.begin() + Index, std::move(Item));
    ItemAdded(Added);
    return Added;
  }
  virtual void Delete(int Index) {
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    ItemRemoved();
  }

  // Index of the first item whose DisplayName equals Name exactly, -1 if none.
  int IndexOfName(const std::string& Name) const {
    for (int i = 0; i < Count(); ++i)
      if (Items(i).DisplayName() == Name) return i;
    return -1;
  }

 protected:
  virtual void ItemAdded(TItem&) {}
  virtual void ItemRemoved() {}

 private:
  TVSTModuleWithPrograms& FModule;
  std::vector<std::unique_ptr<TItem>> FItems;
};
