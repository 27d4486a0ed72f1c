#include "TurtleDescription.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "LV2PortValue.h"
#include "LV2Ports.h"

namespace {

constexpr const char* kPrefixes =
    "@prefix doap:   <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:   <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:    <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts:   <http://lv2plug.in/ns/ext/options#> .\n"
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

  void Begin(std::uint32_t Index, const char* Classes, const char* Symbol, const std::string& Name) {
    FText += Index == 0 ? "\tlv2:port [\n" : " , [\n";
    Line(std::string("a ") + Classes);
    Line("lv2:index " + std::to_string(Index));
    Line(std::string("lv2:symbol ") + Literal(Symbol));
    Line("lv2:name " + Literal(Name));
  }
  void Line(const std::string& Statement) { FText += "\t\t" + Statement + " ;\n"; }
  void Range(float Minimum, float Maximum) {
    Line("lv2:minimum " + Number(Minimum));
    Line("lv2:maximum " + Number(Maximum));
  }
  void End() { FText += "\t]"; }

 private:
  std::string& FText;
};

// Named values of an enumerated parameter: its own display text at each integer of its range.
void ScalePoints(TPortWriter& Port, TOmbrelDataModule& Module, int Parameter, float Minimum, float Maximum) {
  const float Current = Module.GetParameter(Parameter);
  std::string Points;
  for (float v = std::ceil(Minimum); v <= Maximum; ++v) {
    Module.StoreParameter(Parameter, v);
    Points += std::string(Points.empty() ? "" : " , ") + "[ rdfs:label " +
              Literal(Module.GetParameterDisplay(Parameter)) + " ; rdf:value " + Number(v) + " ]";
  }
  Module.StoreParameter(Parameter, Current);
  Port.Line("lv2:scalePoint " + Points);
}

void ControlPort(TPortWriter& Port, TOmbrelDataModule& Module, std::uint32_t Index) {
  const TLV2ControlPort& Control = kControlPorts[Index];
  const TCustomVstParameterProperty& Property = Module.ParameterProperties().Items(Control.Parameter);
  const float Minimum = PortMinimum(Control.Kind, Property), Maximum = PortMaximum(Control.Kind, Property);
  Port.Begin(Index, "lv2:InputPort , lv2:ControlPort", Control.Symbol, Property.DisplayName());
  Port.Line("lv2:default " + Number(PortValueOfParameter(Control.Kind, Module.GetParameter(Control.Parameter))));
  Port.Range(Minimum, Maximum);
  if (const std::string Unit = UnitOf(Property); !Unit.empty()) Port.Line("units:unit " + Unit);
  if (Property.Curve() == ctLogarithmic) Port.Line("lv2:portProperty pprops:logarithmic");
  switch (Control.Kind) {
    case TControlKind::Enabled:
      Port.Line("lv2:designation lv2:enabled");
      Port.Line("lv2:portProperty lv2:integer , lv2:toggled");
      break;
    case TControlKind::Enumeration:
      Port.Line("lv2:portProperty lv2:integer , lv2:enumeration");
      ScalePoints(Port, Module, Control.Parameter, Minimum, Maximum);
      break;
    case TControlKind::Plain: break;
  }
  Port.End();
}

// The editor: embedded in the host's window, pumped by the host's idle calls,
// of one size, and told the value of every control port, the meters included.
std::string UITurtle() {
  std::string Text = std::string("<") + kLV2UIURI + ">\n";
  Text += "\tlv2:requiredFeature ui:idleInterface , ui:parent ;\n";
  Text += "\tlv2:optionalFeature ui:noUserResize , ui:fixedSize , ui:touch ;\n";
  Text += "\tlv2:extensionData ui:idleInterface ;\n";
  Text += "\tui:portNotification ";
  bool First = true;
  const auto Notify = [&](const char* Symbol) {
    Text += std::string(std::exchange(First, false) ? "" : " , ") + "[\n\t\tui:plugin <" + kLV2PluginURI +
            "> ;\n\t\tlv2:symbol " + Literal(Symbol) + " ;\n\t\tui:protocol ui:floatProtocol\n\t]";
  };
  for (const TLV2ControlPort& Control : kControlPorts) Notify(Control.Symbol);
  for (const TLV2MeterPort& Meter : kMeterPorts) Notify(Meter.Symbol);
  return Text + " .\n";
}

}  // namespace

std::string ManifestTurtle(const std::string& BinaryFile) {
  const auto Entry = [&](const char* Uri, const char* Class) {
    return std::string("<") + Uri + ">\n\ta " + Class + " ;\n\tlv2:binary <" + BinaryFile + "> ;\n\trdfs:seeAlso <" +
           kPluginTurtleFile + "> .\n";
  };
  return std::string(kPrefixes) + Entry(kLV2PluginURI, "lv2:Plugin") + "\n" + Entry(kLV2UIURI, "ui:X11UI");
}

std::string PluginTurtle(TOmbrelDataModule& Module) {
  if (Module.ParameterProperties().Count() != static_cast<int>(kControlPorts.size()))
    throw std::runtime_error("the module has " + std::to_string(Module.ParameterProperties().Count()) +
                             " parameters, the port table " + std::to_string(kControlPorts.size()));
  std::string Text = kPrefixes;
  Text += std::string("<") + kLV2PluginURI + ">\n";
  Text += "\ta lv2:Plugin , lv2:CompressorPlugin , doap:Project ;\n";
  Text += "\tdoap:name " + Literal(Module.EffectName()) + " ;\n";
  Text += "\tdoap:maintainer [ foaf:name " + Literal(Module.VendorName()) + " ] ;\n";
  Text += "\tlv2:minorVersion " + std::to_string(Module.VersionMinor()) + " ;\n";
  Text += "\tlv2:microVersion " + std::to_string(Module.VersionRelease()) + " ;\n";
  Text += "\tlv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n";
  Text += "\topts:supportedOption bufsz:maxBlockLength , bufsz:nominalBlockLength ;\n";
  Text += std::string("\tui:ui <") + kLV2UIURI + "> ;\n";
  TPortWriter Port(Text);
  for (std::uint32_t i = 0; i < kControlPorts.size(); ++i) ControlPort(Port, Module, i);
  for (std::uint32_t i = 0; i < kAudioPorts.size(); ++i) {
    const TLV2AudioPort& Audio = kAudioPorts[i];
    Port.Begin(kFirstAudioPort + i, Audio.Input ? "lv2:InputPort , lv2:AudioPort" : "lv2:OutputPort , lv2:AudioPort",
               Audio.Symbol, Audio.Name);
    Port.End();
  }
  for (std::uint32_t i = 0; i < kMeterPorts.size(); ++i) {
    const TLV2MeterPort& Meter = kMeterPorts[i];
    Port.Begin(kFirstMeterPort + i, "lv2:OutputPort , lv2:ControlPort", Meter.Symbol, Meter.Name);
    Port.Range(Meter.Minimum, Meter.Maximum);
    Port.Line("units:unit units:db");
    Port.End();
  }
  return Text + " .\n\n" + UITurtle();
}
