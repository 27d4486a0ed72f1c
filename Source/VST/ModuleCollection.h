// The owned collections of a module's parameter properties, categories and
// programs: items are created by the collection with the module and their
// position, freed with it from index 0 up, and the module is told about every
// item added or removed.
#pragma once

#include <memory>
#include <string>

#include "Core/OwnedCollection.h"

class TVSTModuleWithPrograms;

template <typename TItem>
class TModuleCollection {
 public:
  explicit TModuleCollection(TVSTModuleWithPrograms& Module) : FModule(Module) {}
  virtual ~TModuleCollection() = default;
  TModuleCollection(const TModuleCollection&) = delete;
  TModuleCollection& operator=(const TModuleCollection&) = delete;

  TVSTModuleWithPrograms& VSTModule() const { return FModule; }
  int Count() const { return FItems.Count(); }
  bool ValidIndex(int Index) const { return FItems.ValidIndex(Index); }
  // Raises "Index out of bounds (%d)" for an index outside the collection.
  TItem& Items(int Index) const { return FItems.Items(Index); }
  // Writing an item assigns Value to it.
  void SetItems(int Index, const TItem& Value) { Items(Index).Assign(Value); }

  TItem& Add() { return Insert(Count()); }
  TItem& Insert(int Index) {
    if (Index < 0 || Index > Count()) throw IndexOutOfBounds(Index);
    TItem& Added = FItems.Insert(Index, std::make_unique<TItem>(FModule, Index));
    ItemAdded(Added);
    return Added;
  }
  virtual void Delete(int Index) {
    FItems.Delete(Index);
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
  TOwnedCollection<TItem> FItems;
};
