// The Release bundle in the tools and hosts users have: its library's exports
// and dependencies, cmake --install, lilv's lv2info and lv2apply, sord's
// validator against the LV2 schemas, and Ardour's headless Lua session. Its
// audio is the VST 2.4 library's, bit for bit, as vsthost renders it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "HostTools.h"

namespace {

constexpr int kToolSeconds = 60, kArdourSeconds = 180;
const std::string kURI = "urn:ombrel:leveling-amplifier";
const std::string kLV2Path = "LV2_PATH=" + Quoted(OMBREL_LV2_PATH) + " ";

// Non-default values, each one the VST library's display search lands on exactly.
struct TSetting {
  std::uint32_t Port;
  const char* Symbol;
  const char* VSTName;
  const char* Value;
};
const TSetting kSettings[] = {{kInputGain, "input_gain", "Input", "6"},
                              {kOutputGain, "output_gain", "Output", "-3"},
                              {kAttack, "attack", "Attack", "20"},
                              {kRelease, "release", "Release", "10"},
                              {kRatio, "ratio", "Ratio", "50.5"},
                              {kKnee, "knee", "Soft Knee", "2.5"},
                              {kMix, "mix", "Mix", "75"},
                              {kHpFrequency, "hp_frequency", "Highpass Frequency", "20"},
                              {kHpOrder, "hp_order", "Highpass Order", "3"}};

std::vector<std::vector<float>> Channels(const TStereo& Signal) { return {Signal.Left, Signal.Right}; }

// vsthost's render of In into Out with the settings, or with the defaults.
void RenderWithVsthost(const std::string& In, const std::string& Out, bool WithSettings = true) {
  std::string Line =
      std::string(VSTHOST_EXE) + " render " + Quoted(OMBREL_VST_LIBRARY) + " " + Quoted(In) + " " + Quoted(Out);
  for (const TSetting& s : kSettings)
    if (WithSettings) Line += " --set " + Quoted(std::string(s.VSTName) + "=" + s.Value);
  const TCommandResult Run = RunCommand(Line, kToolSeconds);
  ASSERT_EQ(Run.Status, 0) << Run.Output;
}

std::set<std::string> Words(const std::string& Text, std::size_t Column, const std::string& Filter = "") {
  std::set<std::string> Found;
  std::istringstream Lines(Text);
  for (std::string Line; std::getline(Lines, Line);) {
    if (Line.find(Filter) == std::string::npos) continue;
    std::istringstream Fields(Line);
    std::vector<std::string> Field{std::istream_iterator<std::string>(Fields), {}};
    if (Field.size() > Column) Found.insert(Field[Column]);
  }
  return Found;
}

const std::string kUILibrary = OMBREL_LV2_UI_LIBRARY;

TEST(LV2Library, EachBinaryExportsOnlyItsDescriptor) {
  for (const auto& [Library, Descriptor] :
       {std::pair<std::string, std::string>{OMBREL_LV2_LIBRARY, "lv2_descriptor"}, {kUILibrary, "lv2ui_descriptor"}}) {
    const TCommandResult Run = RunCommand("nm -D --defined-only " + Quoted(Library), kToolSeconds);
    ASSERT_EQ(Run.Status, 0) << Run.Output;
    EXPECT_EQ(Words(Run.Output, 2), std::set<std::string>{Descriptor}) << Run.Output;
  }
}

std::set<std::string> Needed(const std::string& Library) {
  const TCommandResult Run = RunCommand("readelf -d " + Quoted(Library), kToolSeconds);
  EXPECT_EQ(Run.Status, 0) << Run.Output;
  return Words(Run.Output, 4, "(NEEDED)");
}

// The UI needs what the VST 2.4 library (with its editor) needs; the plug-in
// the same without X11, so that a host without a display loads it.
TEST(LV2Library, ThePluginNeedsNoX11AndTheUIWhatTheVSTLibraryNeeds) {
  const std::set<std::string> VST = Needed(OMBREL_VST_LIBRARY), Plugin = Needed(OMBREL_LV2_LIBRARY);
  EXPECT_EQ(Needed(kUILibrary), VST);
  std::set<std::string> WithoutX11;
  for (const std::string& Library : VST)
    if (Library.find("libX11") == std::string::npos) WithoutX11.insert(Library);
  EXPECT_NE(WithoutX11, VST) << "the VST 2.4 library needs no X11 library";
  EXPECT_EQ(Plugin, WithoutX11);
  for (const std::string& Library : Plugin)
    EXPECT_TRUE(Library.find("libstdc++") == std::string::npos && Library.find("libgcc_s") == std::string::npos)
        << Library;
}

// Nor does X11 or the GUI kit reach the plug-in through a static library: no
// symbol of Xlib is undefined in it, and none of the kit's or the editor's is in it.
TEST(LV2Library, ThePluginHoldsNoneOfTheWindowServices) {
  const TCommandResult Undefined = RunCommand("nm -D --undefined-only " + Quoted(OMBREL_LV2_LIBRARY), kToolSeconds);
  ASSERT_EQ(Undefined.Status, 0) << Undefined.Output;
  for (const std::string& Symbol : Words(Undefined.Output, 1)) EXPECT_NE(Symbol.rfind("X", 0), 0u) << Symbol;
  const TCommandResult Symbols = RunCommand("nm -C " + Quoted(OMBREL_LV2_LIBRARY), kToolSeconds);
  ASSERT_EQ(Symbols.Status, 0) << Symbols.Output;
  for (const char* Class : {"TX11Window", "TX11Display", "TForm::", "TFmOmbrel", "TStitchedDial"})
    EXPECT_EQ(Symbols.Output.find(Class), std::string::npos) << Class;
  const TCommandResult UI = RunCommand("nm -C " + Quoted(kUILibrary), kToolSeconds);
  EXPECT_NE(UI.Output.find("TFmOmbrel"), std::string::npos) << "the probe finds nothing";
}

TEST(LV2Bundle, InstallsIntoLibLV2) {
  TScratch Scratch;
  const TCommandResult Install = RunCommand(Quoted(OMBREL_CMAKE_COMMAND) + " --install " + Quoted(OMBREL_BUILD_DIR) +
                                                " --prefix " + Quoted(Scratch.Path("prefix")),
                                            kToolSeconds);
  ASSERT_EQ(Install.Status, 0) << Install.Output;
  const std::string Bundle = Scratch.Path("prefix/lib/lv2/ombrel-leveling-amplifier.lv2/");
  for (const char* File : {"manifest.ttl", "ombrel-leveling-amplifier.ttl", "ombrel-leveling-amplifier.so",
                           "ombrel-leveling-amplifier-ui.so", "ombrel-leveling-amplifier/manual.html",
                           "ombrel-leveling-amplifier/editor.png", "ombrel-leveling-amplifier/static-curve.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(Bundle + File)) << File;
  const TCommandResult List = RunCommand("LV2_PATH=" + Quoted(Scratch.Path("prefix/lib/lv2")) + " lv2ls", kToolSeconds);
  EXPECT_EQ(List.Output, kURI + "\n");
}

// What lv2info prints of one port.
struct TPortFacts {
  std::string Symbol, Name, Minimum, Maximum, Default;
  std::vector<std::string> Lines;  // further lines, in any order
};

TEST(LV2Bundle, LV2InfoListsThePluginItsUIAndItsPorts) {
  const TCommandResult Run = RunCommand(kLV2Path + "lv2info " + kURI, kToolSeconds);
  ASSERT_EQ(Run.Status, 0) << Run.Output;
  EXPECT_NE(Run.Output.find("Name:              Ombrel Leveling Amplifier\n"), std::string::npos) << Run.Output;
  EXPECT_NE(Run.Output.find("Author:            The Ombrel Leveling Amplifier developers\n"), std::string::npos);
  const std::string Bundle =
      "file://" + std::filesystem::canonical(OMBREL_LV2_PATH).string() + "/ombrel-leveling-amplifier.lv2/";
  const std::string UI = "\tUIs:\n\t\t" + kURI + "#ui\n\t\t\tClass:  http://lv2plug.in/ns/extensions/ui#X11UI\n" +
                         "\t\t\tBinary: " + Bundle + "ombrel-leveling-amplifier-ui.so\n\t\t\tBundle: " + Bundle + "\n";
  EXPECT_NE(Run.Output.find("\tBinary:            " + Bundle + "ombrel-leveling-amplifier.so\n"), std::string::npos)
      << Run.Output;
  EXPECT_NE(Run.Output.find(UI), std::string::npos) << "no " << UI << " in\n" << Run.Output;
  const std::string Core = "http://lv2plug.in/ns/lv2core#", Log = "http://lv2plug.in/ns/ext/port-props#logarithmic";
  // clang-format off
  const TPortFacts Ports[] = {
      {"enabled", "Enabled", "0", "1", "1", {"Designation: " + Core + "enabled", Core + "toggled"}},
      {"input_gain", "Input Gain", "-24", "24", "0", {}},
      {"output_gain", "Output Gain", "-24", "24", "0", {}},
      {"attack", "Attack", "0.2", "20", "1", {Log}},
      {"release", "Release", "10", "500", "100", {Log}},
      {"ratio", "Ratio", "1", "100", "10", {Log}},
      {"knee", "Soft Knee", "0", "10", "5", {}},
      {"mix", "Mix", "0", "100", "100", {}},
      {"meter_display", "Meter Display", "0", "2", "0",
       {Core + "enumeration", "0 = \"Input\"", "1 = \"Gain Reduction\"", "2 = \"Output\""}},
      {"meter_speed", "Meter Speed", "1", "1000", "50", {Log}},
      {"hp_frequency", "Sidechain High-Pass Frequency", "1", "20", "10", {Log}},
      {"hp_order", "Sidechain High-Pass Order", "1", "4", "1",
       {Core + "enumeration", "1 = \"1\"", "2 = \"2\"", "3 = \"3\"", "4 = \"4\""}},
      {"in_l", "Left In", "", "", "", {Core + "AudioPort", Core + "InputPort"}},
      {"in_r", "Right In", "", "", "", {Core + "AudioPort", Core + "InputPort"}},
      {"out_l", "Left Out", "", "", "", {Core + "AudioPort", Core + "OutputPort"}},
      {"out_r", "Right Out", "", "", "", {Core + "AudioPort", Core + "OutputPort"}},
      {"level_in", "Input Level", "-120", "24", "", {Core + "ControlPort", Core + "OutputPort"}},
      {"gain_reduction", "Gain Reduction", "-120", "0", "", {Core + "ControlPort", Core + "OutputPort"}},
      {"level_out", "Output Level", "-120", "24", "", {Core + "ControlPort", Core + "OutputPort"}}};
  // clang-format on
  const auto Number = [](const std::string& Value) { return std::to_string(std::stod(Value)); };
  for (std::size_t i = 0; i < std::size(Ports); ++i) {
    const std::size_t Begin = Run.Output.find("\tPort " + std::to_string(i) + ":\n");
    ASSERT_NE(Begin, std::string::npos) << "no port " << i;
    const std::string Port = Run.Output.substr(Begin, Run.Output.find("\tPort ", Begin + 1) - Begin);
    const TPortFacts& p = Ports[i];
    std::vector<std::string> Lines = p.Lines;
    Lines.push_back("Symbol:      " + p.Symbol + "\n");
    Lines.push_back("Name:        " + p.Name + "\n");
    const std::pair<const char*, std::string> Range[] = {
        {"Minimum:", p.Minimum}, {"Maximum:", p.Maximum}, {"Default:", p.Default}};
    for (const auto& [Label, Value] : Range) {
      if (Value.empty())
        EXPECT_EQ(Port.find(Label), std::string::npos) << Port;
      else
        Lines.push_back(std::string(Label) + "     " + Number(Value) + "\n");
    }
    for (const std::string& Line : Lines) EXPECT_NE(Port.find(Line), std::string::npos) << Line << " in\n" << Port;
  }
  EXPECT_EQ(Run.Output.find("\tPort " + std::to_string(std::size(Ports)) + ":"), std::string::npos);
}

// lv2info -p writes what lilv read about the plug-in as Turtle; each port's unit is in it.
TEST(LV2Bundle, LV2InfoDescribesTheUnits) {
  TScratch Scratch;
  const std::string Dump = Scratch.Path("plugin.ttl");
  const TCommandResult Run = RunCommand(kLV2Path + "lv2info -p " + Quoted(Dump) + " " + kURI, kToolSeconds);
  ASSERT_EQ(Run.Status, 0) << Run.Output;
  const std::string Text = FileBytes(Dump);
  const std::map<std::string, std::string> Units = {
      {"input_gain", "db"},  {"output_gain", "db"},  {"attack", "ms"},   {"release", "ms"},        {"mix", "pc"},
      {"meter_speed", "ms"}, {"hp_frequency", "hz"}, {"level_in", "db"}, {"gain_reduction", "db"}, {"level_out", "db"},
      {"ratio", ""},         {"enabled", ""}};
  for (const auto& [Symbol, Unit] : Units) {
    // The port's statements lie between the brackets around its symbol (none of these has scale points).
    const std::size_t At = Text.find("lv2:symbol \"" + Symbol + "\"");
    ASSERT_NE(At, std::string::npos) << Symbol;
    const std::size_t Begin = Text.rfind('[', At), End = Text.find(']', At);
    const std::string Port = Text.substr(Begin, End - Begin);
    const std::string Vocabulary = "http://lv2plug.in/ns/extensions/units#";
    const std::string Statement = "<" + Vocabulary + "unit> <" + Vocabulary;
    if (Unit.empty())
      EXPECT_EQ(Port.find(Statement), std::string::npos) << Port;
    else
      EXPECT_NE(Port.find(Statement + Unit + ">"), std::string::npos) << Port;
  }
}

// LV2 counts a minor version of 0, and an odd minor or micro version, as a
// development build that hosts hide: the bundle is a release, 0.2.0.
TEST(LV2Bundle, LV2InfoShowsTheReleasedVersion) {
  TScratch Scratch;
  const std::string Dump = Scratch.Path("plugin.ttl");
  const TCommandResult Run = RunCommand(kLV2Path + "lv2info -p " + Quoted(Dump) + " " + kURI, kToolSeconds);
  ASSERT_EQ(Run.Status, 0) << Run.Output;
  const std::string Text = FileBytes(Dump);
  EXPECT_NE(Text.find("\tlv2:minorVersion 2 ;\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\tlv2:microVersion 0 ;\n"), std::string::npos) << Text;
}

// What hosts show beside the ports, as lilv reads it: the maintainer and
// their page (the manual the bundle carries), a comment on the plug-in and on
// every port, and the audio ports as a stereo input and output pair; and the
// licence, as the Turtle parser reads it.
TEST(LV2Bundle, LV2InfoDescribesTheMaintainerTheLicenceAndEveryPort) {
  const TCommandResult Info = RunCommand(kLV2Path + "lv2info " + kURI, kToolSeconds);
  ASSERT_EQ(Info.Status, 0) << Info.Output;
  const std::string Bundle = std::filesystem::canonical(OMBREL_LV2_PATH).string() + "/ombrel-leveling-amplifier.lv2/";
  EXPECT_NE(Info.Output.find("Author Homepage:   file://" + Bundle + "ombrel-leveling-amplifier/manual.html\n"),
            std::string::npos)
      << Info.Output;
  EXPECT_TRUE(std::filesystem::is_regular_file(Bundle + "ombrel-leveling-amplifier/manual.html"));
  const TCommandResult Triples = RunCommand("sordi " + Quoted(Bundle + "ombrel-leveling-amplifier.ttl"), kToolSeconds);
  ASSERT_EQ(Triples.Status, 0) << Triples.Output;
  EXPECT_NE(Triples.Output.find("<" + kURI + "> <http://usefulinc.com/ns/doap#license> " +
                                "<http://opensource.org/licenses/MIT> .\n"),
            std::string::npos)
      << Triples.Output;

  TScratch Scratch;
  const std::string Dump = Scratch.Path("plugin.ttl");
  const TCommandResult Run = RunCommand(kLV2Path + "lv2info -p " + Quoted(Dump) + " " + kURI, kToolSeconds);
  ASSERT_EQ(Run.Status, 0) << Run.Output;
  const std::string Text = FileBytes(Dump);
  EXPECT_NE(Text.find("\n\trdfs:comment \"A stereo leveling amplifier"), std::string::npos) << Text;
  std::size_t Comments = 0;
  for (std::size_t At = Text.find("rdfs:comment \""); At != std::string::npos;
       At = Text.find("rdfs:comment \"", At + 1))
    ++Comments;
  EXPECT_EQ(Comments, 1 + std::size_t{kPortCount}) << Text;
  const std::string Groups = "<http://lv2plug.in/ns/ext/port-groups#";
  EXPECT_NE(Text.find(Groups + "mainInput> <" + kURI + "#in>"), std::string::npos) << Text;
  EXPECT_NE(Text.find(Groups + "mainOutput> <" + kURI + "#out>"), std::string::npos) << Text;
  for (const std::string Symbol : {"in_l", "in_r", "out_l", "out_r"}) {
    const std::size_t At = Text.find("lv2:symbol \"" + Symbol + "\"");
    ASSERT_NE(At, std::string::npos) << Symbol;
    const std::size_t Begin = Text.rfind('[', At);
    const std::string Port = Text.substr(Begin, Text.find(']', At) - Begin);
    EXPECT_NE(Port.find(Groups + "group> <" + kURI + (Symbol[0] == 'i' ? "#in>" : "#out>")), std::string::npos) << Port;
    EXPECT_NE(Port.find("lv2:designation " + Groups + (Symbol.back() == 'l' ? "left>" : "right>")), std::string::npos)
        << Port;
  }
}

// The UI announces its size through ui:resize when the host offers it, so it
// lists the feature; without a parent window it shows in its own through the
// show interface, so the parent is optional.
TEST(LV2Bundle, TheUIListsTheFeaturesItUses) {
  const std::string Turtle =
      std::string(OMBREL_LV2_PATH) + "/ombrel-leveling-amplifier.lv2/ombrel-leveling-amplifier.ttl";
  const TCommandResult Triples = RunCommand("sordi " + Quoted(Turtle), kToolSeconds);
  ASSERT_EQ(Triples.Status, 0) << Triples.Output;
  const std::string UI = "<" + kURI + "#ui> ", Ext = "<http://lv2plug.in/ns/extensions/ui#",
                    Core = "<http://lv2plug.in/ns/lv2core#";
  const auto Lists = [&](const std::string& Property, const std::string& Value) {
    return Triples.Output.find(UI + Core + Property + "> " + Ext + Value + "> .\n") != std::string::npos;
  };
  for (const char* Feature : {"resize", "touch", "noUserResize", "fixedSize", "parent"})
    EXPECT_TRUE(Lists("optionalFeature", Feature)) << Feature << " in\n" << Triples.Output;
  EXPECT_FALSE(Lists("requiredFeature", "parent")) << Triples.Output;
  for (const char* Interface : {"idleInterface", "showInterface"})
    EXPECT_TRUE(Lists("extensionData", Interface)) << Interface << " in\n" << Triples.Output;
}

TEST(LV2Bundle, TurtleValidatesAgainstTheLV2Schemas) {
  // The schemas are the bundles that carry no binary: the LV2 schemas lv2-dev installs.
  std::string Files;
  for (const auto& Bundle : std::filesystem::directory_iterator("/usr/lib/lv2")) {
    std::vector<std::string> Turtle;
    bool Binary = false;
    for (const auto& File : std::filesystem::directory_iterator(Bundle.path())) {
      if (File.path().extension() == ".so") Binary = true;
      if (File.path().extension() == ".ttl") Turtle.push_back(File.path());
    }
    if (Binary) continue;
    for (const std::string& File : Turtle) Files.append(" ").append(Quoted(File));
  }
  ASSERT_NE(Files.find("lv2core.ttl"), std::string::npos) << "the LV2 schemas are not installed";
  const std::string Bundle = std::string(OMBREL_LV2_PATH) + "/ombrel-leveling-amplifier.lv2/";
  const TCommandResult Run = RunCommand("sord_validate" + Files + " " + Quoted(Bundle + "manifest.ttl") + " " +
                                            Quoted(Bundle + "ombrel-leveling-amplifier.ttl"),
                                        kToolSeconds);
  EXPECT_EQ(Run.Status, 0) << Run.Output;
  EXPECT_NE(Run.Output.find("Found 0 errors"), std::string::npos) << Run.Output;
}

class LV2Apply : public ::testing::TestWithParam<int> {};

// A WAV file's samples as bytes. The files themselves are not compared: their
// PEAK chunk carries the second they were written in.
std::string SampleBytes(const std::string& Path) {
  std::string Bytes;
  for (const std::vector<float>& Channel : ReadWav(Path))
    Bytes.append(reinterpret_cast<const char*>(Channel.data()), Channel.size() * sizeof(float));
  return Bytes;
}

// lilv's lv2apply runs one frame per run call; the output does not depend on it.
TEST_P(LV2Apply, RendersTheVSTLibrarysBytes) {
  TScratch Scratch;
  const int Rate = GetParam();
  const std::string In = Scratch.Path("in.wav"), LV2 = Scratch.Path("lv2.wav"), VST = Scratch.Path("vst.wav");
  WriteWav(In, Channels(TestSignal(2 * Rate, Rate)), Rate);
  std::string Line = kLV2Path + "lv2apply -i " + Quoted(In) + " -o " + Quoted(LV2);
  for (const TSetting& s : kSettings) Line += std::string(" -c ") + s.Symbol + " " + s.Value;
  const TCommandResult Run = RunCommand(Line + " " + kURI, kToolSeconds);
  ASSERT_EQ(Run.Status, 0) << Run.Output;
  RenderWithVsthost(In, VST);
  const std::string Bytes = SampleBytes(LV2);
  EXPECT_EQ(Bytes.size(), static_cast<std::size_t>(2 * 2 * Rate * sizeof(float)));
  EXPECT_TRUE(Bytes == SampleBytes(VST)) << "lv2apply's and vsthost's renders differ";
  RenderWithVsthost(In, Scratch.Path("defaults.wav"), false);
  EXPECT_FALSE(Bytes == SampleBytes(Scratch.Path("defaults.wav"))) << "the settings changed nothing";
}

INSTANTIATE_TEST_SUITE_P(Rates, LV2Apply, ::testing::Values(44100, 96000));

// Lines "Marker path" of a script's output.
std::vector<std::string> Marked(const std::string& Output, const std::string& Marker) {
  std::vector<std::string> Paths;
  std::istringstream Lines(Output);
  for (std::string Line; std::getline(Lines, Line);)
    if (Line.rfind(Marker + " ", 0) == 0) Paths.push_back(Line.substr(Marker.size() + 1));
  return Paths;
}

// Ardour's headless Lua session with its settings and caches in the scratch directory and no display.
class TArdour {
 public:
  TArdour(const TScratch& Scratch, int Rate, int Frames) {
    std::filesystem::create_directories(Scratch.Path("home/runtime"));
    std::filesystem::permissions(Scratch.Path("home/runtime"), std::filesystem::perms::owner_all);
    FEnvironment = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(Scratch.Path("home")) +
                   " XDG_CONFIG_HOME=" + Quoted(Scratch.Path("home/config")) +
                   " XDG_CACHE_HOME=" + Quoted(Scratch.Path("home/cache")) +
                   " XDG_DATA_HOME=" + Quoted(Scratch.Path("home/data")) +
                   " XDG_RUNTIME_DIR=" + Quoted(Scratch.Path("home/runtime")) + " " + kLV2Path +
                   "OMBREL_SESSION=" + Quoted(Scratch.Path("session")) + " OMBREL_RATE=" + std::to_string(Rate) +
                   " OMBREL_FRAMES=" + std::to_string(Frames) + " ";
  }
  // The paths the script marks; empty when it did not finish.
  std::vector<std::string> Run(const std::string& Script, const std::string& Marker,
                               const std::string& Variables = "") const {
    const std::string Path = std::string(OMBREL_LUA_DIR) + "/" + Script;
    const TCommandResult Result = RunCommand(FEnvironment + Variables + " ardour7-lua " + Quoted(Path), kArdourSeconds);
    EXPECT_EQ(Result.Status, 0) << Result.Output;
    if (Result.Output.find("OMBREL_DONE") == std::string::npos) {
      ADD_FAILURE() << Script << " did not finish:\n" << Result.Output;
      return {};
    }
    return Marked(Result.Output, Marker);
  }

 private:
  std::string FEnvironment;
};

// Each channel of the Ardour bounce against vsthost's render of the same signal.
void ExpectSameChannels(const std::vector<std::string>& Files, const std::vector<std::vector<float>>& Expected,
                        int Rate, const char* What) {
  ASSERT_EQ(Files.size(), 2u) << What;
  for (std::size_t c = 0; c < 2; ++c) {
    int FileRate = 0;
    const std::vector<std::vector<float>> Channel = ReadWav(Files[c], &FileRate);
    ASSERT_EQ(Channel.size(), 1u) << Files[c];
    EXPECT_EQ(FileRate, Rate);
    EXPECT_TRUE(SameBits(Channel[0], Expected[c])) << What << ": channel " << c << " differs from vsthost's";
  }
}

TEST(LV2Ardour, RendersTheVSTLibrarysBitsAndItsSavedSessionAgain) {
  TScratch Scratch;
  constexpr int kRate = 48000, kFrames = 2 * kRate;
  const TStereo Signal = TestSignal(kFrames, kRate);
  WriteWav(Scratch.Path("in.wav"), Channels(Signal), kRate);
  RenderWithVsthost(Scratch.Path("in.wav"), Scratch.Path("vst.wav"));
  const std::vector<std::vector<float>> Expected = ReadWav(Scratch.Path("vst.wav"));
  ASSERT_EQ(Expected.size(), 2u);

  const TArdour Ardour(Scratch, kRate, kFrames);
  const std::vector<std::string> Sources = Ardour.Run("ArdourPrepare.lua", "OMBREL_SOURCE");
  ASSERT_EQ(Sources.size(), 2u);
  WriteWav(Sources[0], {Signal.Left}, kRate);
  WriteWav(Sources[1], {Signal.Right}, kRate);

  std::string Settings;
  for (const TSetting& s : kSettings) Settings += std::to_string(s.Port) + "=" + s.Value + " ";
  ExpectSameChannels(
      Ardour.Run("ArdourRender.lua", "OMBREL_RENDERED", "OMBREL_URI=" + kURI + " OMBREL_SETTINGS=" + Quoted(Settings)),
      Expected, kRate, "the new plug-in");
  ExpectSameChannels(Ardour.Run("ArdourRender.lua", "OMBREL_RENDERED"), Expected, kRate, "the reopened session");
}

}  // namespace
