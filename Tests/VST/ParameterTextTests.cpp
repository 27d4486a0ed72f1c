// Parameter texts for the host, the text parser, the description and
// automation queries, and the vendor extension.
#include <cmath>

#include "../CommaLocale.h"
#include "DSP/FloatFormat.h"
#include "ParameterModule.h"
#include "VST/ParameterTextParser.h"

namespace {

class ParameterTextTests : public ParameterFixture {
 protected:
  void SetUp() override {
    ParameterFixture::SetUp();
    FormatSettings().DecimalSeparator = '.';
  }
  void TearDown() override {
    FormatSettings().DecimalSeparator = '.';
    ParameterFixture::TearDown();
  }
  TCustomVstParameterProperty& Attack() {
    TCustomVstParameterProperty& p = AddParameter(0.2f, 20, ctLogarithmic, 50);
    p.SetDisplayName("Attack Time");
    p.SetUnits("ms");
    return p;
  }
  std::vector<std::string>& Log() { return Module().Log; }
};

struct TTextCase {
  bool Truncate;
  TVstInt32 Opcode, Index;
  std::string Expected;
};

TEST_F(ParameterTextTests, NameLabelAndDisplayWithAndWithoutTruncation) {
  Module().Programs().Add();
  Attack();
  Module().SetParameter(0, 2.6320057f);
  const TTextCase Cases[] = {
      {false, effGetParamName, 0, "Attack Time"},   {true, effGetParamName, 0, "Attack T"},
      {false, effGetParamLabel, 0, "ms"},           {true, effGetParamLabel, 0, "ms"},
      {false, effGetParamDisplay, 0, "2.632"},      {true, effGetParamDisplay, 0, "2.632"},
      {false, effGetParamDisplay, -1, "undefined"}, {true, effGetParamDisplay, 1, "undefine"},
      {false, effGetParamName, 1, "undefined"},     {true, effGetParamLabel, -1, "undefine"},
  };
  for (const TTextCase& c : Cases) {
    Module().SetTruncateStrings(c.Truncate);
    EXPECT_EQ(HostText(c.Opcode, c.Index), c.Expected) << c.Opcode << " " << c.Index << " truncate " << c.Truncate;
    EXPECT_EQ(Effect.Dispatch(c.Opcode, c.Index, 0, nullptr), 0);
  }
  Module().SetTruncateStrings(false);
  EXPECT_EQ(Module().GetParameterString(0), "2.632 ms");
}

TEST_F(ParameterTextTests, DisplayFormatsFourDigitsAndReadsErrorWhenItCannot) {
  TCustomVstParameterProperty& p = AddParameter(-1000, 1000);
  const std::pair<float, std::string> Values[] = {{2.6320057f, "2.632"}, {97.7731f, "97.77"}, {20, "20"},
                                                  {0.2f, "0.2"},         {-24, "-24"},        {std::nanf(""), "error"}};
  for (const auto& [Value, Text] : Values) {
    Module().StoreParameter(0, Value);
    EXPECT_EQ(Module().GetParameterDisplay(0), Text);
  }
  FormatSettings().DecimalSeparator = ',';
  Module().StoreParameter(0, 0.5f);
  EXPECT_EQ(Module().GetParameterDisplay(0), "0,5");

  p.OnCustomParameterDisplay = TCustomParameterDisplayEvent::Bind<&TParameterModule::Display>(&Module());
  p.OnCustomParameterLabel = TCustomParameterLabelEvent::Bind<&TParameterModule::Label>(&Module());
  EXPECT_EQ(Module().GetParameterDisplay(0), "<0,5>0");
  EXPECT_EQ(Module().GetParameterLabel(0), "!");
  Module().ThrowInHandlers = true;
  EXPECT_EQ(HostText(effGetParamDisplay), "error");
}

// Under a host's comma locale the texts and the parser follow the separator setting alone.
TEST_F(ParameterTextTests, TheProcessLocaleChangesNeitherDisplaysNorTheParser) {
  const TCommaLocale German;
  ASSERT_TRUE(German.Active()) << TCommaLocale::kName << " is not installed";
  Module().Programs().Add();
  Attack().SetUseDefaultString2ParameterHandler(true);
  const struct {
    char Separator;
    float Value;
    const char* Display;
    const char* Typed;
  } Cases[] = {{'.', 2.632f, "2.632", "2.632 ms"}, {'.', 12.5f, "12.5", "1.25E1"}, {'.', 20, "20", "20"},
               {',', 2.632f, "2,632", "2,632 ms"}, {',', 0.5f, "0,5", "0,5"},      {',', 20, "20", "20 ms"}};
  for (const auto& c : Cases) {
    FormatSettings().DecimalSeparator = c.Separator;
    Module().StoreParameter(0, c.Value);
    EXPECT_EQ(HostText(effGetParamDisplay), c.Display) << c.Value << " " << c.Separator;
    Module().StoreParameter(0, 1);
    std::string Typed = c.Typed;
    EXPECT_EQ(Effect.Dispatch(effString2Parameter, 0, 0, Typed.data()), 1);
    EXPECT_EQ(Module().GetParameter(0), c.Value) << c.Typed;
  }
  EXPECT_EQ(ParseParameterText("1.5", "", ','), std::nullopt);
  EXPECT_EQ(ParseParameterText("1,5", "", '.'), std::nullopt);
}

TEST_F(ParameterTextTests, HostBuffersReceiveNoMoreThanTheirMaxima) {
  TCustomVstParameterProperty& p = AddParameter(0, 1);
  p.SetDisplayName(std::string(64, 'n'));
  p.SetUnits(std::string(100, 'u'));
  for (TVstInt32 Opcode : {effGetParamName, effGetParamLabel}) {
    EXPECT_EQ(HostText(Opcode), std::string(kHostParamTextCapacity - 1, Opcode == effGetParamName ? 'n' : 'u'));
    EXPECT_EQ(BytesWritten(), kHostParamTextCapacity);
    Module().SetTruncateStrings(true);
    HostText(Opcode);
    EXPECT_EQ(BytesWritten(), kParameterTextTruncation + 1);
    Module().SetTruncateStrings(false);
  }
}

struct TParseCase {
  const char* Text;
  const char* Units;
  std::optional<float> Expected;
};

TEST_F(ParameterTextTests, ParserReadsNumbersUnitsAndMultipliers) {
  const TParseCase Cases[] = {
      {"12.5 ms", "ms", 12.5f},
      {"2 kHz", "Hz", 2000},
      {"1.5k", "", 1500},
      {"1E3", "", 1000},
      {"-3", "", -3},
      {"abc", "", std::nullopt},
      {"12.5 ms", "", 0.0125f},
      {" \t+4K\n", "", 4096},
      {"2G", "", 2097152},
      {"5 \xC2\xB5s", "s", 5e-6f},
      {"50c", "", 0.5f},
      {"m 3", "", 3},
      {"1E-3", "", std::nullopt},
      {"1.2.3", "", std::nullopt},
      {"1,5", "", std::nullopt},
      {"", "", std::nullopt},
      {"1E999", "", std::nullopt},
      {"3E38G", "", std::nullopt},
      {"-", "", std::nullopt},
      {".5", "", 0.5f},
  };
  for (const TParseCase& c : Cases) EXPECT_EQ(ParseParameterText(c.Text, c.Units, '.'), c.Expected) << c.Text;
  EXPECT_EQ(ParseParameterText("1,5 dB", "dB", ','), 1.5f);
  EXPECT_EQ(ParseParameterText("1.5 dB", "dB", ','), std::nullopt);
  EXPECT_EQ(ParseParameterText(std::string(10000, '9'), "", '.'), std::nullopt);
}

TEST_F(ParameterTextTests, String2ParameterConvertsThenAlwaysSetsTheParameter) {
  Module().Programs().Add();
  TCustomVstParameterProperty& p = Attack();
  p.OnParameterChange = TParameterChangeEvent::Bind<&TParameterModule::ParameterChanged>(&Module());
  Module().StoreParameter(0, 4);
  Log().clear();
  char Text[] = "12.5 ms";
  EXPECT_EQ(Effect.Dispatch(effString2Parameter, 0, 0, Text), 0);  // no converter: the value is set again
  EXPECT_EQ(Log(), (std::vector<std::string>{"param 0=4"}));
  EXPECT_EQ(Host.Count(amAutomate), 1);

  p.SetUseDefaultString2ParameterHandler(true);
  EXPECT_EQ(Effect.Dispatch(effString2Parameter, 0, 0, Text), 1);
  EXPECT_EQ(Module().GetParameter(0), 12.5f);
  p.OnStringToParameter = TString2ParameterEvent::Bind<&TParameterModule::Converter>(&Module());
  char Malformed[] = "fast";
  EXPECT_EQ(Effect.Dispatch(effString2Parameter, 0, 0, Malformed), 1);
  EXPECT_EQ(Module().GetParameter(0), 13.5f);
  EXPECT_EQ(Log()[Log().size() - 2], "convert fast 12.5");

  std::vector<char> Unterminated(2 * kHostParameterTextReadLimit, '7');
  EXPECT_EQ(Effect.Dispatch(effString2Parameter, 0, 0, Unterminated.data()), 1);  // read up to the limit only

  Log().clear();
  EXPECT_EQ(Effect.Dispatch(effString2Parameter, 1, 0, Text), 0);
  EXPECT_EQ(Effect.Dispatch(effString2Parameter, 0, 0, nullptr), 0);
  EXPECT_TRUE(Log().empty());
  try {
    Module().StringToParameter(-5, "1");
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Index out of bounds (-5)");
  }
}

// Typed text may name any number; the stored value stays inside the range.
TEST_F(ParameterTextTests, String2ParameterKeepsTypedValuesInTheRange) {
  Module().Programs().Add();
  Attack().SetUseDefaultString2ParameterHandler(true);
  const std::pair<const char*, float> Cases[] = {{"-50", 0.2f}, {"150 ms", 20.0f}, {"0.1", 0.2f}, {"7", 7.0f}};
  for (auto [Typed, Stored] : Cases) {
    std::string Text = Typed;
    EXPECT_EQ(Effect.Dispatch(effString2Parameter, 0, 0, Text.data()), 1);
    EXPECT_EQ(Module().GetParameter(0), Stored) << Typed;
  }
}

TEST_F(ParameterTextTests, ParameterPropertiesFillTheRecordFieldByField) {
  AddParameter(0, 1);
  TCustomVstParameterProperty& p = AddParameter(-24, 24);
  p.SetDisplayName("Input");
  p.SetShortLabel("input");
  p.SetFlags({ppfParameterUsesFloatStep, ppfParameterSupportsDisplayIndex});
  p.SetReportVST2Properties(true);
  TVstParameterProperties Record;
  std::memset(&Record, 0x5A, sizeof Record);
  ASSERT_EQ(Effect.Dispatch(effGetParameterProperties, 1, 0, &Record), 1);
  EXPECT_STREQ(Record.Caption, "Input");
  EXPECT_EQ(Record.Caption[63], 0);
  EXPECT_STREQ(Record.ShortLabel, "input");
  EXPECT_EQ(Record.Flags, 20);
  EXPECT_EQ(Record.MinInteger, 0);
  EXPECT_EQ(Record.MaxInteger, 0);
  EXPECT_EQ(Record.StepInteger, 1);
  EXPECT_EQ(Record.LargeStepInteger, 2);
  EXPECT_FLOAT_EQ(Record.StepFloat, 0.5208333f);
  EXPECT_FLOAT_EQ(Record.SmallStepFloat, 0.5104167f);
  EXPECT_FLOAT_EQ(Record.LargeStepFloat, 0.5416667f);
  EXPECT_EQ(Record.DisplayIndex, 1);
  EXPECT_EQ(Record.Category, 0x5A5A);  // no category flag: left as the host passed it
  EXPECT_EQ(Record.NumParametersInCategory, 0x5A5A);
  EXPECT_EQ(Record.Reserved, 0x5A5A);
  EXPECT_EQ(Record.CategoryLabel[0], 0x5A);
  EXPECT_EQ(std::count(Record.Future, Record.Future + 16, 0), 16);
}

TEST_F(ParameterTextTests, ParameterPropertiesOfCategoriesCurvesAndRefusals) {
  TCustomVstParameterProperty& p = AddParameter(10, 500, ctLogarithmic);
  p.SetDisplayName(std::string(70, 'x'));
  p.SetCategory("Time Constants");
  p.SetFlags({ppfParameterUsesFloatStep, ppfParameterUsesIntegerMinMax, ppfParameterUsesIntStep,
              ppfParameterSupportsDisplayCategory});
  p.SetMinInteger(10);
  p.SetMaxInteger(500);
  p.SetLargeStepInteger(5);
  AddParameter(0, 1).SetCategory("Time Constants");
  TVstParameterProperties Record;
  std::memset(&Record, 0x5A, sizeof Record);
  EXPECT_EQ(Effect.Dispatch(effGetParameterProperties, 0, 0, &Record), 0);  // not reported
  EXPECT_EQ(Record.Flags, 0x5A5A5A5A);
  p.SetReportVST2Properties(true);
  ASSERT_EQ(Effect.Dispatch(effGetParameterProperties, 0, 0, &Record), 1);
  EXPECT_EQ(std::string(Record.Caption), std::string(63, 'x'));
  EXPECT_EQ(std::string(Record.ShortLabel), "xxxxxxx");
  EXPECT_EQ(Record.StepFloat, 0.01f);
  EXPECT_EQ(Record.SmallStepFloat, 0.002f);
  EXPECT_EQ(Record.LargeStepFloat, 0.05f);
  EXPECT_EQ(Record.MinInteger, 10);
  EXPECT_EQ(Record.MaxInteger, 500);
  EXPECT_EQ(Record.StepInteger, 1);
  EXPECT_EQ(Record.LargeStepInteger, 5);
  EXPECT_EQ(Record.DisplayIndex, 0);
  EXPECT_STREQ(Record.CategoryLabel, "Time Constants");
  EXPECT_EQ(Record.Category, 1);
  EXPECT_EQ(Record.NumParametersInCategory, 2);
  EXPECT_EQ(Record.Reserved, 0x5A5A);
  EXPECT_EQ(Effect.Dispatch(effGetParameterProperties, 0, 0, nullptr), 1);
  EXPECT_EQ(Effect.Dispatch(effGetParameterProperties, 2, 0, &Record), 0);
  EXPECT_EQ(Effect.Dispatch(effGetParameterProperties, -1, 0, &Record), 0);
}

TEST_F(ParameterTextTests, CanBeAutomatedAnswersOneBeyondTheParameters) {
  AddParameter(0, 1).SetCanBeAutomated(false);
  AddParameter(0, 1);
  const std::pair<TVstInt32, TVstIntPtr> Cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}};
  for (auto [Index, Expected] : Cases) EXPECT_EQ(Effect.Dispatch(effCanBeAutomated, Index), Expected) << Index;
}

TEST_F(ParameterTextTests, VendorExtensionAnswersOnlyWithItsCanDo) {
  TCustomVstParameterProperty& p = Attack();
  p.OnCustomParameterLabel = TCustomParameterLabelEvent::Bind<&TParameterModule::Label>(&Module());
  char Out[64] = {};
  const auto RangeIndex = static_cast<TVstInt32>(0xDEADBEF0u);
  EXPECT_EQ(Effect.Dispatch(effVendorSpecific, effGetParamDisplay, 0, Out, 12.345678f), 0);
  EXPECT_EQ(Out[0], 0);
  TVstCanDos CanDos = Module().CanDos();
  CanDos.Include(vcdCockosExtension);
  Module().SetCanDos(CanDos);
  EXPECT_EQ(Effect.Dispatch(effVendorSpecific, effGetParamDisplay, 0, Out, 12.345678f), 0xBEEF);
  EXPECT_STREQ(Out, "12.346ms!");
  EXPECT_EQ(Effect.Dispatch(effVendorSpecific, RangeIndex, 0, Out), 0xBEEF);
  TVstInt32 Minimum = -1;
  float Maximum = 0;
  std::memcpy(&Minimum, Out, 4);
  std::memcpy(&Maximum, Out + 4, 4);
  EXPECT_EQ(Minimum, 0);
  EXPECT_EQ(Maximum, 1.0f);
  for (TVstIntPtr Value : {TVstIntPtr{1}, TVstIntPtr{-1}, TVstIntPtr{1} << 32})
    EXPECT_EQ(Effect.Dispatch(effVendorSpecific, effGetParamDisplay, Value, Out), 0) << Value;
  EXPECT_EQ(Effect.Dispatch(effVendorSpecific, effGetParamDisplay, 0, nullptr), 0);
  EXPECT_EQ(Effect.Dispatch(effVendorSpecific, effGetParamName, 0, Out), 0);
}

}  // namespace
