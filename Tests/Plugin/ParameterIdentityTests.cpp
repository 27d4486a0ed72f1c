// The parameter identities hosts store in their sessions: each parameter's
// index, its VST 3 and CLAP id and its symbol, and what it means to a host
// (its designation). None may change: a new parameter is a new last row.
#include <gtest/gtest.h>

#include <string>

#include "OmbrelParameters.h"
#include "VST/ModuleDriver.h"

namespace {

struct TIdentity {
  int Index;
  std::uint32_t Id;
  const char* Symbol;
  TParameterDesignation Designation;
};

constexpr TIdentity kIdentities[] = {
    {kParamOnOff, 0, "enabled", pdBypass},
    {kParamInput, 1, "input_gain", pdPlain},
    {kParamOutput, 2, "output_gain", pdPlain},
    {kParamAttack, 3, "attack", pdPlain},
    {kParamRelease, 4, "release", pdPlain},
    {kParamRatio, 5, "ratio", pdPlain},
    {kParamKnee, 6, "knee", pdPlain},
    {kParamMix, 7, "mix", pdPlain},
    {kParamVUMeterDisplay, 8, "meter_display", pdEnumeration},
    {kParamVUMeterSpeed, 9, "meter_speed", pdPlain},
    {kParamHighpassFrequency, 10, "hp_frequency", pdPlain},
    {kParamHighpassOrder, 11, "hp_order", pdEnumeration},
};

TEST(ParameterIdentity, EveryParameterKeepsItsIndexIdAndSymbol) {
  TModuleDriver Driver(PluginDescription());
  ASSERT_EQ(Driver.ParameterCount(), kParamCount);
  ASSERT_GE(kParamCount, static_cast<int>(std::size(kIdentities))) << "a parameter was removed";
  for (int i = 0; i < static_cast<int>(std::size(kIdentities)); ++i) {
    const TIdentity& Expected = kIdentities[i];
    EXPECT_EQ(Expected.Index, i);
    EXPECT_EQ(TModuleDriver::ParameterId(i), Expected.Id) << i;
    EXPECT_EQ(Driver.Parameter(i).Symbol(), Expected.Symbol) << i;
    EXPECT_EQ(Driver.Parameter(i).Designation(), Expected.Designation) << i;
  }
}

TEST(ParameterIdentity, SymbolsAreDistinct) {
  TModuleDriver Driver(PluginDescription());
  for (int i = 0; i < Driver.ParameterCount(); ++i)
    for (int j = 0; j < i; ++j) EXPECT_NE(Driver.Parameter(i).Symbol(), Driver.Parameter(j).Symbol()) << i << ", " << j;
}

}  // namespace
