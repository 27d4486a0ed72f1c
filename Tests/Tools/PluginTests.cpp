// Loading plug-ins and reading what they declare.
#include <gtest/gtest.h>

#include "Host/HostError.h"
#include "Info.h"
#include "InfoFormat.h"
#include "Plugin.h"
#include "TestFiles.h"

namespace {

TEST(Info, ReadsThePeersIdentityChannelsAndParameters) {
  REQUIRE_PEER(kZamCompX2);
  const TPlugin plugin(kZamCompX2);
  const TPluginInfo info = ReadInfo(plugin);
  EXPECT_EQ(info.EffectName, "ZamCompX2");
  EXPECT_EQ(info.Vendor, "Damien Zammit");
  EXPECT_EQ(UniqueIdText(info.UniqueId), "ZCP2");
  EXPECT_EQ(CategoryName(info.Category), "Effect");
  EXPECT_EQ(info.Inputs, 3);
  EXPECT_EQ(info.Outputs, 2);
  EXPECT_EQ(plugin.MainChannels(), 2);
  EXPECT_EQ(info.Programs, std::vector<std::string>{"Default"});
  ASSERT_EQ(info.Parameters.size(), 9u);
  EXPECT_EQ(info.Parameters[3].Name, "Ratio");
  EXPECT_EQ(info.Parameters[3].Display, "4.000000");
  EXPECT_EQ(info.Parameters[0].Label, "ms");
  EXPECT_EQ(info.CanDos.size(), 29u);
  EXPECT_EQ(info.CanDos[3].Text, "receiveVstEvents");
  EXPECT_EQ(info.CanDos[3].Answer, -1);
}

TEST(Info, ReadsAnUnterminatedTextOnlyAsFarAsItGoes) {
  const TPlugin plugin(FAKE_GAIN);
  EXPECT_EQ(ReadInfo(plugin).EffectName, std::string(64, 'N'));
}

TEST(Info, NamesFlagsAndUnprintableIdCharacters) {
  EXPECT_EQ(FlagNames((1 << effFlagsCanReplacing) | (1 << effFlagsCanDoubleReplacing) | (1 << 20)),
            (std::vector<std::string>{"CanReplacing", "CanDoubleReplacing", "bit20"}));
  EXPECT_EQ(UniqueIdText(0x4F4D0A4C), "OM.L");
  EXPECT_EQ(CategoryName(42), "category 42");
}

TEST(InfoJson, QuotesTextsAsValidJson) {
  const struct {
    std::string Text, Json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"tab\tnewline\n", "\"tab\\u0009newline\\u000a\""},
      {"\xC2\xB5s", "\"\xC2\xB5s\""},  // UTF-8 passes through
      {"\xB5s", "\"\\u00b5s\""},       // a Latin-1 byte becomes its character
      {"\xC2", "\"\\u00c2\""},         // a truncated sequence too
  };
  for (const auto& c : cases) EXPECT_EQ(JsonQuote(c.Text), c.Json) << c.Text;
}

TEST(Loading, RefusesWhatIsNotAVst24PlugIn) {
  const struct {
    std::string Path, Message;
  } cases[] = {
      {"/nonexistent/plugin.so", "cannot read plug-in /nonexistent/plugin.so: No such file or directory"},
      {"/etc/hostname", "cannot load plug-in /etc/hostname"},
      {VSTHOST_EXE, "cannot load plug-in"},  // an executable, not a library
      {FAKE_NULL_ENTRY, "the plug-in's entry returned no effect"},
      {FAKE_BAD_MAGIC, "is not a VST 2.4 plug-in: its effect record has the magic 0x12345678"},
  };
  for (const auto& c : cases) {
    try {
      TPlugin plugin(c.Path);
      ADD_FAILURE() << c.Path << " loaded";
    } catch (const EHostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
}

TEST(Loading, RefusesALibraryWithoutAnEntry) {
  REQUIRE_PEER("/usr/lib/x86_64-linux-gnu/libsndfile.so.1");
  EXPECT_THROW(TPlugin("/usr/lib/x86_64-linux-gnu/libsndfile.so.1"), EHostError);
}

}  // namespace
