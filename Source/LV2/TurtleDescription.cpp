#include "TurtleDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "LV2PortLayout.h"
#include "LV2PortValue.h"

namespace {

constexpr const char* kPrefixes =
    "@prefix doap:   <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:   <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:    <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts:   <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pg:     <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix rdf:    <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs:   <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix ui:     <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units:  <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid:   <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix bufsz:  <http://lv2plug.in/ns/ext/buf-size#> .\n\n";

// The shortest text that reads back as the same float; never locale-dependent.
std::string Number(float Value) {
  char Buffer[32];
  return std::string(Buffer, std::to_chars(Buffer, std::end(Buffer), Value).ptr);
}

std::string Literal(std::string_view Text) {
  std::string Quoted = "\"";
  for (char c : Text) {
    if (c == '"' || c == '\\') Quoted += '\\';
    Quoted += c;
  }
  return Quoted + "\"";
}

// The LV2 unit of a parameter's unit text; empty for none.
std::string UnitOf(const TCustomVstParameterProperty& Property) {
  static constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
      {"", ""}, {"dB", "units:db"}, {"ms", "units:ms"}, {"Hz", "units:hz"}, {"%", "units:pc"}};
  for (const auto& [Text, Unit] : kUnits)
    if (Property.Units() == Text) return std::string(Unit);
  throw std::runtime_error("no LV2 unit for \"" + Property.Units() + "\" of \"" + Property.DisplayName() + "\"");
}

class TPortWriter {
 public:
  explicit TPortWriter(std::string& Text) : FText(Text) {}

  void Begin(std::uint32_t Index, const char* Classes, const std::string& Symbol, const std::string& Name) {
    FText += Index == 0 ? "\tlv2:port [\n" : " , [\n";
    Line(std::string("a ") + Classes);
    Line("lv2:index " + std::to_string(Index));
    Line("lv2:symbol " + Literal(Symbol));
    Line("lv2:name " + Literal(Name));
  }
  void Line(const std::string& Statement) { FText += "\t\t" + Statement + " ;\n"; }
  void Comment(const std::string& Text) {
    if (!Text.empty()) Line("rdfs:comment " + Literal(Text));
  }
  void Range(float Minimum, float Maximum) {
    Line("lv2:minimum " + Number(Minimum));
    Line("lv2:maximum " + Number(Maximum));
  }
  void End() { FText += "\t]"; }

 private:
  std::string& FText;
};

// Named values of an enumerated parameter: its own display text at each integer of its range.
void ScalePoints(TPortWriter& Port, TModuleDriver& Driver, int Parameter, float Minimum, float Maximum) {
  const float Current = Driver.ParameterValue(Parameter);
  std::string Points;
  for (float v = std::ceil(Minimum); v <= Maximum; ++v) {
    Driver.SetParameter(Parameter, v);
    Points += std::string(Points.empty() ? "" : " , ") + "[ rdfs:label " +
              Literal(Driver.Module().GetParameterDisplay(Parameter)) + " ; rdf:value " + Number(v) + " ]";
  }
  Driver.SetParameter(Parameter, Current);
  Port.Line("lv2:scalePoint " + Points);
}

void ControlPort(TPortWriter& Port, TModuleDriver& Driver, int Index) {
  const TCustomVstParameterProperty& Property = Driver.Parameter(Index);
  if (Property.Symbol().empty()) throw std::runtime_error("\"" + Property.DisplayName() + "\" has no symbol");
  const float Minimum = PortMinimum(Property), Maximum = PortMaximum(Property);
  // The host's bypass switch is LV2's enabled port, which processes at 1, whatever the parameter's own sense.
  Port.Begin(static_cast<std::uint32_t>(Index), "lv2:InputPort , lv2:ControlPort", Property.Symbol(),
             IsBypassSwitch(Property.Designation()) ? "Enabled" : Property.LongName());
  Port.Comment(Property.Comment());
  Port.Line("lv2:default " + Number(PortValueOfParameter(Property, Driver.ParameterValue(Index))));
  Port.Range(Minimum, Maximum);
  if (const std::string Unit = UnitOf(Property); !Unit.empty()) Port.Line("units:unit " + Unit);
  if (Property.LogarithmicScale()) Port.Line("lv2:portProperty pprops:logarithmic");
  switch (Property.Designation()) {
    case pdBypass:
    case pdEnable:
      Port.Line("lv2:designation lv2:enabled");
      Port.Line("lv2:portProperty lv2:integer , lv2:toggled");
      break;
    case pdEnumeration:
      Port.Line("lv2:portProperty lv2:integer , lv2:enumeration");
      ScalePoints(Port, Driver, Index, Minimum, Maximum);
      break;
    case pdPlain: break;
  }
  Port.End();
}

// The editor: embedded in the host's window, or shown in its own through the
// show interface where the host gives none, pumped by the host's idle calls,
// of one size, and told the value of every control port, the meters included.
std::string UITurtle(const TModuleDriver& Driver, const std::string& Binary) {
  const TPluginDescription& Plugin = Driver.Plugin();
  std::string Text = std::string("<") + Plugin.EditorURI + ">\n";
  Text += "\tlv2:binary <" + Binary + "> ;\n";
  Text += "\tlv2:requiredFeature ui:idleInterface ;\n";
  Text += "\tlv2:optionalFeature ui:parent , ui:noUserResize , ui:fixedSize , ui:touch , ui:resize ;\n";
  Text += "\tlv2:extensionData ui:idleInterface , ui:showInterface ;\n";
  Text += "\tui:portNotification ";
  bool First = true;
  const auto Notify = [&](const std::string& Symbol) {
    Text += std::string(std::exchange(First, false) ? "" : " , ") + "[\n\t\tui:plugin <" + Plugin.PluginURI +
            "> ;\n\t\tlv2:symbol " + Literal(Symbol) + " ;\n\t\tui:protocol ui:floatProtocol\n\t]";
  };
  const TLV2PortLayout Layout(Driver);
  for (std::uint32_t Port = 0; Port < Layout.PortCount(); ++Port)
    if (!Layout.IsAudio(Port)) Notify(PortSymbol(Driver, Port));
  return Text + " .\n";
}

// The module reads and writes as many channels as the audio ports carry.
void CheckChannels(TModuleDriver& Driver) {
  const auto Count = [](bool Input) {
    return static_cast<TVstInt32>(std::count_if(kAudioPorts.begin(), kAudioPorts.end(),
                                                [Input](const TLV2AudioPort& Port) { return Port.Input == Input; }));
  };
  if (Driver.Module().numInputs() != Count(true) || Driver.Module().numOutputs() != Count(false))
    throw std::runtime_error("the module has " + std::to_string(Driver.Module().numInputs()) + " inputs and " +
                             std::to_string(Driver.Module().numOutputs()) + " outputs, the audio ports " +
                             std::to_string(Count(true)) + " and " + std::to_string(Count(false)));
}

// The stereo input or output pair of audio ports.
std::string GroupURI(const TPluginDescription& Plugin, bool Input) {
  return std::string(Plugin.PluginURI) + (Input ? "#in" : "#out");
}

std::string GroupTurtle(const TPluginDescription& Plugin, bool Input) {
  std::string Text = "<";
  Text += GroupURI(Plugin, Input) + ">\n";
  Text += Input ? "\ta pg:InputGroup , pg:StereoGroup ;\n" : "\ta pg:OutputGroup , pg:StereoGroup ;\n";
  Text += "\tlv2:symbol " + Literal(Input ? "in" : "out") + " ;\n";
  Text += "\trdfs:label " + Literal(Input ? "Input" : "Output") + " .\n";
  return Text;
}

void AudioPort(TPortWriter& Port, const TPluginDescription& Plugin, std::uint32_t Index, const TLV2AudioPort& Audio) {
  Port.Begin(Index, Audio.Input ? "lv2:InputPort , lv2:AudioPort" : "lv2:OutputPort , lv2:AudioPort", Audio.Symbol,
             Audio.Name);
  Port.Comment(Audio.Comment);
  Port.Line("pg:group <" + GroupURI(Plugin, Audio.Input) + ">");
  Port.Line(std::string("lv2:designation ") + (Audio.Channel == 0 ? "pg:left" : "pg:right"));
  Port.End();
}

// The plug-in's name, what it does, its licence and its maintainer, as far as the description says.
std::string ProjectTurtle(const TModuleDriver& Driver) {
  const TPluginDescription& Plugin = Driver.Plugin();
  std::string Text = "\tdoap:name " + Literal(Driver.Module().EffectName()) + " ;\n";
  if (Plugin.Comment) Text += "\trdfs:comment " + Literal(Plugin.Comment) + " ;\n";
  if (Plugin.License) Text += std::string("\tdoap:license <") + Plugin.License + "> ;\n";
  if (Plugin.Maintainer) {
    Text += "\tdoap:maintainer [\n\t\tfoaf:name " + Literal(Plugin.Maintainer);
    if (Plugin.MaintainerPage) Text += std::string(" ;\n\t\tfoaf:homepage <") + Plugin.MaintainerPage + ">";
    Text += "\n\t] ;\n";
  }
  return Text;
}

}  // namespace

std::string ManifestTurtle(const TPluginDescription& Plugin, const TBundleBinaries& Binaries) {
  const auto Entry = [&](const char* Uri, const char* Class, const std::string& Binary) {
    return std::string("<") + Uri + ">\n\ta " + Class + " ;\n\tlv2:binary <" + Binary + "> ;\n\trdfs:seeAlso <" +
           kPluginTurtleFile + "> .\n";
  };
  return std::string(kPrefixes) + Entry(Plugin.PluginURI, "lv2:Plugin", Binaries.Plugin) + "\n" +
         Entry(Plugin.EditorURI, "ui:X11UI", Binaries.UI);
}

std::string PluginTurtle(TModuleDriver& Driver, const TBundleBinaries& Binaries) {
  CheckChannels(Driver);
  const TPluginDescription& Plugin = Driver.Plugin();
  const std::string Uri = Plugin.PluginURI;
  std::string Text = kPrefixes;
  Text += "<" + Uri + ">\n";
  Text += "\ta lv2:Plugin , lv2:CompressorPlugin , doap:Project ;\n";
  Text += "\tlv2:binary <" + Binaries.Plugin + "> ;\n";
  Text += ProjectTurtle(Driver);
  Text += "\tlv2:minorVersion " + std::to_string(Plugin.LV2MinorVersion) + " ;\n";
  Text += "\tlv2:microVersion " + std::to_string(Plugin.LV2MicroVersion) + " ;\n";
  Text += "\tlv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n";
  Text += "\topts:supportedOption bufsz:maxBlockLength , bufsz:nominalBlockLength ;\n";
  Text += "\tui:ui <" + std::string(Plugin.EditorURI) + "> ;\n";
  Text += "\tpg:mainInput <" + GroupURI(Plugin, true) + "> ;\n";
  Text += "\tpg:mainOutput <" + GroupURI(Plugin, false) + "> ;\n";
  TPortWriter Port(Text);
  const TLV2PortLayout Layout(Driver);
  for (int i = 0; i < Driver.ParameterCount(); ++i) ControlPort(Port, Driver, i);
  for (std::uint32_t i = 0; i < kAudioPorts.size(); ++i)
    AudioPort(Port, Plugin, Layout.FirstAudioPort() + i, kAudioPorts[i]);
  for (std::uint32_t i = 0; i < Layout.MeterCount(); ++i) {
    const TMeterDescription& Meter = Driver.Meters()[i];
    Port.Begin(Layout.FirstMeterPort() + i, "lv2:OutputPort , lv2:ControlPort", Meter.Symbol, Meter.Name);
    Port.Comment(Meter.Comment ? Meter.Comment : "");
    Port.Range(Meter.Minimum_dB, Meter.Maximum_dB);
    Port.Line("units:unit units:db");
    Port.End();
  }
  return Text + " .\n\n" + GroupTurtle(Plugin, true) + GroupTurtle(Plugin, false) + "\n" +
         UITurtle(Driver, Binaries.UI);
}
