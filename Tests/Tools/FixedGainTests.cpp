// The fixed gain of a plug-in, apart from which a plot shows its gain reduction.
#include <gtest/gtest.h>

#include "FixedGain.h"
#include "ParameterSetter.h"

namespace {

TEST(FixedGain, IsInputAndOutputWhileOnlyTheProcessedSignalIsHeard) {
  const struct {
    std::vector<TParameterAssignment> Settings;
    std::optional<double> Fixed_dB;
  } cases[] = {
      {{}, 0.0},
      {{{"Input", "9"}, {"Output", "-3"}}, 6.0},
      {{{"Input", "9"}, {"On/Off", "Off"}}, std::nullopt},
      {{{"Input", "9"}, {"Mix", "50"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    TPlugin plugin(OMBREL_PLUGIN);
    for (const TParameterAssignment& setting : c.Settings) ApplyAssignment(plugin, setting);
    EXPECT_EQ(FixedGainOf(plugin), c.Fixed_dB) << (c.Settings.empty() ? "" : c.Settings.back().Name);
  }
}

TEST(FixedGain, IsUnknownWithoutInputAndOutputInDecibels) { EXPECT_EQ(FixedGainOf(TPlugin(FAKE_GAIN)), std::nullopt); }

}  // namespace
