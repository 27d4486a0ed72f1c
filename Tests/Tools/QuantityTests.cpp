// Numbers with units as engineers write them and plug-ins display them.
#include <gtest/gtest.h>

#include <clocale>

#include "Host/HostError.h"
#include "Quantity.h"

namespace {

TEST(ParseQuantity, ReadsNumbersUnitsAndRatios) {
  // clang-format off
  const struct {
    std::string Text;
    double Base;
    std::string Unit;
    bool Ratio;
  } cases[] = {
      {"4", 4, "", false},            {"4:1", 4, "", true},           {"1:4", 4, "", true},
      {"2.5:1", 2.5, "", true},       {"+0.5", 0.5, "", false},       {".5", 0.5, "", false},
      {"0.5ms", 0.0005, "s", false},  {"500us", 0.0005, "s", false},  {"500 \xC2\xB5s", 0.0005, "s", false},
      {"500\xCE\xBCs", 0.0005, "s", false}, {"200.0 \xB5s", 0.0002, "s", false}, {"2 s", 2, "s", false},
      {"-6dB", -6, "dB", false},      {"-6 db", -6, "dB", false},     {"80Hz", 80, "Hz", false},
      {"0.08kHz", 80, "Hz", false},   {"50 %", 50, "%", false},       {"1e3 Hz", 1000, "Hz", false},
      {"3 st", 3, "st", false},       // a unit of the plug-in's own, compared by its letters
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::optional<TQuantity> q = ParseQuantity(c.Text);
    ASSERT_TRUE(q) << c.Text;
    EXPECT_DOUBLE_EQ(q->Base(), c.Base) << c.Text;
    EXPECT_EQ(q->Unit.Base, c.Unit) << c.Text;
    EXPECT_EQ(q->Ratio, c.Ratio) << c.Text;
  }
}

TEST(ParseQuantity, LeavesWordsAndRefusesWhatOnlyLooksLikeANumber) {
  for (const std::string word : {"RMS", "peak", "-inf", "On", ""}) EXPECT_FALSE(ParseQuantity(word)) << word;
  const struct {
    std::string Text, Message;
  } refused[] = {
      {"0,5", "write the decimal point as a point"},
      {"0:1", "is not a ratio"},
      {"4:0", "is not a ratio"},
      {"4:", "is not a ratio"},
      {"-4:1", "is not a ratio"},
      {"4 5", "is not a number"},
      {"1e999", "is not a number"},
  };
  for (const auto& c : refused) {
    try {
      ParseQuantity(c.Text);
      ADD_FAILURE() << c.Text << " was read";
    } catch (const EHostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
}

// A process that took a German locale still reads and writes a decimal point.
TEST(ParseQuantity, IgnoresTheProcesssLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  const std::optional<TQuantity> q = ParseQuantity("0.5ms");
  const std::string text = QuantityText(0.0002, UnitNamed("ms"), false);
  std::setlocale(LC_ALL, before.c_str());
  ASSERT_TRUE(q);
  EXPECT_DOUBLE_EQ(q->Base(), 0.0005);
  EXPECT_EQ(text, "0.2 ms");
}

TEST(DisplayedQuantity, ReadsADisplayWithItsLabel) {
  const struct {
    std::string Display, Label;
    double Base, Rounding;
  } cases[] = {
      {"200.0", "\xC2\xB5s", 0.0002, 0.05}, {"1:10", "", 10, 0.5},       {"-6.00 dB", "dB", -6, 0.005},
      {"2,632", "", 2.632, 0.0005},         {"1.2e+03", "Hz", 1200, 50},
  };
  for (const auto& c : cases) {
    const std::optional<TQuantity> q = DisplayedQuantity(c.Display, c.Label);
    ASSERT_TRUE(q) << c.Display;
    EXPECT_DOUBLE_EQ(q->Base(), c.Base) << c.Display;
    EXPECT_DOUBLE_EQ(q->Rounding, c.Rounding) << c.Display;
  }
  EXPECT_FALSE(DisplayedQuantity("Gain Reduction", ""));
}

}  // namespace
