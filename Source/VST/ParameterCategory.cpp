#include "VST/ParameterCategory.h"

#include "VST/HostText.h"
#include "VST/VSTModuleWithPrograms.h"

TCustomVstParameterCategory::TCustomVstParameterCategory(TVSTModuleWithPrograms& Module, int Index)
    : FVSTModule(Module), FDisplayName("Category " + std::to_string(Index + 1)) {}

void TCustomVstParameterCategory::SetDisplayName(const std::string& Value) {
  FDisplayName = TruncateText(Value, kCategoryDisplayNameMaxLength);
}

int TCustomVstParameterCategory::ParametersInCategory() const {
  if (FDisplayName.empty()) return 0;  // an empty Category means "none"
  const TCustomVstParameterProperties& Parameters = FVSTModule.ParameterProperties();
  int Count = 0;
  for (int i = 0; i < Parameters.Count(); ++i) Count += Parameters.Items(i).Category() == FDisplayName;
  return Count;
}

void TCustomVstParameterCategories::Delete(int Index) {
  const std::string Name = Items(Index).DisplayName();
  TCustomVstParameterProperties& Parameters = VSTModule().ParameterProperties();
  for (int i = 0; i < Parameters.Count(); ++i)
    if (Parameters.Items(i).Category() == Name) Parameters.Items(i).SetCategory("");
  TModuleCollection::Delete(Index);
}
