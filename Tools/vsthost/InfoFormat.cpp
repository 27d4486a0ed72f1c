#include "InfoFormat.h"

#include <cmath>
#include <cstdio>
#include <iomanip>

namespace {

std::string HexId(TVstInt32 Id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(Id));
  return text;
}

std::string Joined(const std::vector<std::string>& Items) {
  std::string text;
  for (const std::string& item : Items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// The length of the well-formed UTF-8 sequence starting at Text[At], 0 if it is not one.
std::size_t Utf8SequenceLength(const std::string& Text, std::size_t At) {
  const unsigned char lead = static_cast<unsigned char>(Text[At]);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || At + length > Text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(Text[At + k]) >> 6) != 0x2) return 0;
  return length;
}

// A byte as the \u escape of the character it stands for in Latin-1.
std::string UnicodeEscape(unsigned char Byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", Byte);
  return escape;
}

std::string JsonNumber(float Value) {
  if (!std::isfinite(Value)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", Value);
  return text;
}

const char* CanDoWord(TVstIntPtr Answer) { return Answer > 0 ? "yes" : Answer < 0 ? "no" : "?"; }

}  // namespace

void PrintInfoTable(const TPluginInfo& Info, std::ostream& Out) {
  Out << "Plug-in      " << Info.Path << "\n"
      << "Effect       " << Info.EffectName << "\n"
      << "Vendor       " << Info.Vendor << "\n"
      << "Product      " << Info.Product << "\n"
      << "Version      " << Info.Version << " (vendor version " << Info.VendorVersion << ", VST " << Info.VstVersion
      << ")\n"
      << "Unique id    '" << UniqueIdText(Info.UniqueId) << "' " << HexId(Info.UniqueId) << "\n"
      << "Category     " << CategoryName(Info.Category) << "\n"
      << "Flags        " << Info.Flags << " (" << Joined(FlagNames(Info.Flags)) << ")\n"
      << "Channels     " << Info.Inputs << " in, " << Info.Outputs << " out\n"
      << "Latency      " << Info.Latency << " frames, tail " << Info.TailSize << "\n"
      << "Programs     " << Info.Programs.size() << ", current " << Info.CurrentProgram << "\n";
  for (std::size_t i = 0; i < Info.Programs.size(); ++i)
    Out << "  " << std::setw(3) << i << "  " << Info.Programs[i] << "\n";
  Out << "Parameters   " << Info.Parameters.size() << "\n";
  Out << "  " << std::left << std::setw(4) << "#" << std::setw(24) << "name" << std::setw(16) << "display"
      << std::setw(10) << "label"
      << "value\n";
  for (std::size_t i = 0; i < Info.Parameters.size(); ++i) {
    const TParameterInfo& p = Info.Parameters[i];
    Out << "  " << std::setw(4) << i << std::setw(24) << p.Name << std::setw(16) << p.Display << std::setw(10)
        << p.Label << p.Value << (p.Automatable ? "" : "  (not automatable)") << "\n";
  }
  Out << std::right << "Can do\n";
  for (const TCanDoAnswer& c : Info.CanDos)
    Out << "  " << std::left << std::setw(24) << c.Text << CanDoWord(c.Answer) << "\n";
  Out << std::right;
}

void PrintInfoJson(const TPluginInfo& Info, std::ostream& Out) {
  Out << "{\n"
      << "  \"path\": " << JsonQuote(Info.Path) << ",\n"
      << "  \"effectName\": " << JsonQuote(Info.EffectName) << ",\n"
      << "  \"vendor\": " << JsonQuote(Info.Vendor) << ",\n"
      << "  \"product\": " << JsonQuote(Info.Product) << ",\n"
      << "  \"version\": " << Info.Version << ",\n"
      << "  \"vendorVersion\": " << Info.VendorVersion << ",\n"
      << "  \"vstVersion\": " << Info.VstVersion << ",\n"
      << "  \"uniqueId\": " << JsonQuote(UniqueIdText(Info.UniqueId)) << ",\n"
      << "  \"uniqueIdHex\": " << JsonQuote(HexId(Info.UniqueId)) << ",\n"
      << "  \"category\": " << JsonQuote(CategoryName(Info.Category)) << ",\n"
      << "  \"flags\": " << Info.Flags << ",\n"
      << "  \"flagNames\": [";
  const std::vector<std::string> flags = FlagNames(Info.Flags);
  for (std::size_t i = 0; i < flags.size(); ++i) Out << (i ? ", " : "") << JsonQuote(flags[i]);
  Out << "],\n"
      << "  \"inputs\": " << Info.Inputs << ",\n"
      << "  \"outputs\": " << Info.Outputs << ",\n"
      << "  \"latency\": " << Info.Latency << ",\n"
      << "  \"tailSize\": " << Info.TailSize << ",\n"
      << "  \"currentProgram\": " << Info.CurrentProgram << ",\n"
      << "  \"programs\": [";
  for (std::size_t i = 0; i < Info.Programs.size(); ++i) Out << (i ? ", " : "") << JsonQuote(Info.Programs[i]);
  Out << "],\n  \"parameters\": [";
  for (std::size_t i = 0; i < Info.Parameters.size(); ++i) {
    const TParameterInfo& p = Info.Parameters[i];
    Out << (i ? "," : "") << "\n    {\"index\": " << i << ", \"name\": " << JsonQuote(p.Name)
        << ", \"label\": " << JsonQuote(p.Label) << ", \"display\": " << JsonQuote(p.Display)
        << ", \"value\": " << JsonNumber(p.Value) << ", \"automatable\": " << (p.Automatable ? "true" : "false") << "}";
  }
  Out << "\n  ],\n  \"canDo\": {";
  for (std::size_t i = 0; i < Info.CanDos.size(); ++i)
    Out << (i ? "," : "") << "\n    " << JsonQuote(Info.CanDos[i].Text) << ": " << Info.CanDos[i].Answer;
  Out << "\n  }\n}\n";
}

std::string JsonQuote(const std::string& Text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const unsigned char u = static_cast<unsigned char>(Text[i]);
    const std::size_t length = Utf8SequenceLength(Text, i);
    if (u == '"' || u == '\\') {
      quoted += '\\';
      quoted += Text[i];
    } else if (u < 0x20 || length == 0) {
      quoted += UnicodeEscape(u);
    } else {
      quoted.append(Text, i, length);
      i += length - 1;
    }
  }
  return quoted + "\"";
}
