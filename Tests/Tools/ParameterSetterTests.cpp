// Setting parameters by the value a user reads, or by normalised value.
#include <gtest/gtest.h>

#include "Host/HostError.h"
#include "ParameterSetter.h"
#include "TestFiles.h"

namespace {

TEST(DisplayMatches, ComparesWordsAndNumbersWithinTheDisplaysRounding) {
  const struct {
    std::string Display, Label, Wanted;
    bool Matches;
  } cases[] = {
      {"4.000000", "", "4", true},    {"3.98", "", "4", false},       {"3.98", "", "3.981", true},
      {"-6.00", "dB", "-6 dB", true}, {"-6.00 dB", "dB", "-6", true}, {"20", "", "20.4", true},
      {"RMS", "", "rms", true},       {"RMS", "", "Peak", false},     {"-inf", "dB", "-inf", true},
      {"2,632", "", "2.632", true},   {"1.2e+03", "", "1200", true},  {"on", "", "1", false},
      {"1:4", "", "4", true},         {"1:4", "", "1:4", true},       {"1:10", "", "4", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DisplayMatches(c.Display, c.Label, c.Wanted), c.Matches) << c.Display << " / " << c.Wanted;
}

TEST(ParseAssignment, SplitsAtTheFirstEqualsSign) {
  const TParameterAssignment a = ParseAssignment(" Stereo Detectio = a=b ");
  EXPECT_EQ(a.Name, "Stereo Detectio");
  EXPECT_EQ(a.Value, "a=b");
  EXPECT_THROW(ParseAssignment("Ratio"), EHostError);
  EXPECT_THROW(ParseAssignment("=4"), EHostError);
  EXPECT_THROW(ParseAssignment("Attack=0,5"), EHostError);  // a number that is none fails before any plug-in
  EXPECT_THROW(ParseAssignment("Ratio=0:1"), EHostError);
}

class PeerParameters : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PEER(kZamCompX2);
    FPlugin = std::make_unique<TPlugin>(kZamCompX2);
  }
  std::string DisplayAfter(const std::string& Name, const std::string& Value) {
    ApplyAssignment(*FPlugin, {Name, Value});
    return FPlugin->ParameterDisplay(FindParameter(*FPlugin, Name));
  }
  std::unique_ptr<TPlugin> FPlugin;
};

TEST_F(PeerParameters, ReachTheDisplayedValueAUserAskedFor) {
  // clang-format off
  const struct {
    std::string Name, Value, Display;
  } cases[] = {
      {"Ratio", "10", "10.000000"},
      {"ratio", "2.5", "2.500000"},       // names are found regardless of case
      {"Threshold", "-20 dB", "-20.000000"},  // the unit may be written
      {"Attack", "1", "1.000000"},        // the end of the range
      {"Makeup", "3.3", "3.300000"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(DisplayAfter(c.Name, c.Value), c.Display) << c.Name << "=" << c.Value;
}

TEST_F(PeerParameters, TakeANormalisedValueAsItIs) {
  ApplyAssignment(*FPlugin, {"Ratio", "@0.25"});
  EXPECT_EQ(FPlugin->Parameter(3), 0.25f);
}

TEST_F(PeerParameters, RefuseWhatTheParameterCannotTake) {
  const struct {
    std::string Name, Value, Message;
  } cases[] = {
      {"Volume", "1", "unknown parameter \"Volume\""},
      {"Ratio", "100", "parameter \"Ratio\" cannot take the value \"100\" (Ratio: 1 to 20)"},
      {"Ratio", "steep", "cannot take the value \"steep\""},
      {"Ratio", "@1.5", "must be a number from 0 to 1"},
      {"Ratio", "@x", "must be a number from 0 to 1"},
  };
  for (const auto& c : cases) {
    const float before = FPlugin->Parameter(3);
    try {
      ApplyAssignment(*FPlugin, {c.Name, c.Value});
      ADD_FAILURE() << c.Name << "=" << c.Value << " was accepted";
    } catch (const EHostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
    EXPECT_EQ(FPlugin->Parameter(3), before) << "a refused value leaves the parameter as it was";
  }
}

// Our plug-in's displays: a ratio "1:4", Attack in µs below 1 ms and in ms above.
class OmbrelParameters : public testing::Test {
 protected:
  TPlugin FPlugin{OMBREL_PLUGIN};
};

TEST_F(OmbrelParameters, TakeEverySpellingOfAValueAlike) {
  // clang-format off
  const struct {
    std::string Name;
    std::vector<std::string> Spellings;
    std::string Display;
  } cases[] = {
      {"Ratio", {"4", "4:1", "1:4", "4.0 : 1"}, "1:4"},
      {"Attack", {"0.5", "0.5ms", "500us", "500 \xC2\xB5s", "0.0005 s"}, "500.0"},
      {"Attack", {"20", "20ms", "0.02s"}, "20.0"},
      {"Output", {"-6", "-6dB", "-6 db"}, "-6"},
      {"Highpass Frequency", {"15", "15Hz", "0.015kHz"}, "15"},
      {"Mix", {"50", "50%"}, "50"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const int index = FindParameter(FPlugin, c.Name);
    std::optional<float> first;
    for (const std::string& value : c.Spellings) {
      ApplyAssignment(FPlugin, {c.Name, value});
      EXPECT_EQ(FPlugin.ParameterDisplay(index), c.Display) << c.Name << "=" << value;
      if (!first) first = FPlugin.Parameter(index);
      EXPECT_EQ(FPlugin.Parameter(index), *first) << c.Name << "=" << value << " lands elsewhere";
    }
  }
}

TEST_F(OmbrelParameters, RefuseNamingTheRangeOrTheUnit) {
  const struct {
    std::string Name, Value, Message;
  } cases[] = {
      {"Attack", "50ms", "cannot take the value \"50ms\" (Attack: 0.2 ms to 20 ms)"},
      {"Attack", "0.1", "(Attack: 0.2 ms to 20 ms)"},
      {"Highpass Frequency", "80Hz", "(Highpass Frequency: 1 Hz to 20 Hz)"},
      {"Ratio", "0.5", "(Ratio: 1:1 to 1:100)"},
      {"Attack", "5dB", "parameter \"Attack\" is in ms, not \"5dB\""},
      {"Ratio", "4dB", "parameter \"Ratio\" takes a plain number, not \"4dB\""},
      {"Mix", "1:2", "parameter \"Mix\" shows no ratio"},
      {"On/Off", "maybe", "cannot take the value \"maybe\" (it reads On to Off)"},
  };
  for (const auto& c : cases) {
    const int index = FindParameter(FPlugin, c.Name);
    const float before = FPlugin.Parameter(index);
    try {
      ApplyAssignment(FPlugin, {c.Name, c.Value});
      ADD_FAILURE() << c.Name << "=" << c.Value << " was accepted";
    } catch (const EHostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
    EXPECT_EQ(FPlugin.Parameter(index), before) << "a refused value leaves the parameter as it was";
  }
}

}  // namespace
