// Categories group parameters for hosts that show parameters by group. A
// parameter belongs to the category whose name its Category holds.
#pragma once

#include <string>

#include "Core/Component.h"
#include "VST/ModuleCollection.h"

inline constexpr size_t kCategoryDisplayNameMaxLength = 24;

class TCustomVstParameterCategory : public TObject {
 public:
  // Index is the item's position when it is created; it names it "Category <Index + 1>".
  TCustomVstParameterCategory(TVSTModuleWithPrograms& Module, int Index);

  TVSTModuleWithPrograms& VSTModule() const { return FVSTModule; }
  const std::string& DisplayName() const { return FDisplayName; }
  void SetDisplayName(const std::string& Value);
  // The number of parameters whose Category is this category's name.
  int ParametersInCategory() const;
  void Assign(const TCustomVstParameterCategory& Source) { SetDisplayName(Source.FDisplayName); }

 private:
  TVSTModuleWithPrograms& FVSTModule;
  std::string FDisplayName;
};

class TCustomVstParameterCategories : public TModuleCollection<TCustomVstParameterCategory> {
 public:
  using TModuleCollection::TModuleCollection;

  bool CategoryExists(const std::string& Value) const { return CategoryIndex(Value) >= 0; }
  // Index of the first category named Value, -1 if none.
  int CategoryIndex(const std::string& Value) const { return IndexOfName(Value); }
  // Parameters of the deleted category are left without a category.
  void Delete(int Index) override;
};
