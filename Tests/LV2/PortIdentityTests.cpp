// The LV2 port indices and symbols hosts have stored in their sessions since
// the bundle's first release. None may move or be renamed: a new port goes
// after the last of these.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "LV2PortLayout.h"

namespace {

constexpr const char* kPorts[] = {
    "enabled", "input_gain",    "output_gain", "attack",         "release",   "ratio", "knee",
    "mix",     "meter_display", "meter_speed", "hp_frequency",   "hp_order",  "in_l",  "in_r",
    "out_l",   "out_r",         "level_in",    "gain_reduction", "level_out",
};

TEST(LV2PortIdentity, EveryPortKeepsItsIndexAndSymbol) {
  TModuleDriver Driver(PluginDescription());
  const TLV2PortLayout Layout(Driver);
  ASSERT_GE(Layout.PortCount(), std::size(kPorts)) << "a port was removed";
  for (std::uint32_t Port = 0; Port < std::size(kPorts); ++Port)
    EXPECT_EQ(PortSymbol(Driver, Port), kPorts[Port]) << "port " << Port;
  EXPECT_EQ(PortSymbol(Driver, Layout.PortCount()), "");
}

TEST(LV2PortIdentity, PortsKeepTheirKind) {
  TModuleDriver Driver(PluginDescription());
  const TLV2PortLayout Layout(Driver);
  for (std::uint32_t Port = 0; Port < std::size(kPorts); ++Port) {
    EXPECT_EQ(Layout.IsControl(Port), Port < 12) << Port;
    EXPECT_EQ(Layout.IsAudio(Port), Port >= 12 && Port < 16) << Port;
    EXPECT_EQ(Layout.IsMeter(Port), Port >= 16) << Port;
  }
}

}  // namespace
