#include "InfoFormat.h"

#include <cmath>
#include <cstdio>
#include <iomanip>

namespace {

std::string HexId(TVstInt32 Id) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "0x%08X", static_cast<unsigned>(Id));
  return Text;
}

std::string Joined(const std::vector<std::string>& Items) {
  std::string Text;
  for (const std::string& Item : Items) Text += (Text.empty() ? "" : " ") + Item;
  return Text;
}

// The length of the well-formed UTF-8 sequence starting at Text[At], 0 if it is not one.
std::size_t Utf8SequenceLength(const std::string& Text, std::size_t At) {
  const unsigned char Lead = static_cast<unsigned char>(Text[At]);
  const std::size_t Length = Lead < 0x80           ? 1
                             : (Lead >> 5) == 0x6  ? 2
                             : (Lead >> 4) == 0xE  ? 3
                             : (Lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (Length == 0 || At + Length > Text.size()) return 0;
  for (std::size_t K = 1; K < Length; ++K)
    if ((static_cast<unsigned char>(Text[At + K]) >> 6) != 0x2) return 0;
  return Length;
}

// A byte as the \u escape of the character it stands for in Latin-1.
std::string UnicodeEscape(unsigned char Byte) {
  char Escape[8];
  std::snprintf(Escape, sizeof Escape, "\\u%04x", Byte);
  return Escape;
}

std::string JsonNumber(float Value) {
  if (!std::isfinite(Value)) return "null";
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.9g", Value);
  return Text;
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
  for (std::size_t I = 0; I < Info.Programs.size(); ++I)
    Out << "  " << std::setw(3) << I << "  " << Info.Programs[I] << "\n";
  Out << "Parameters   " << Info.Parameters.size() << "\n";
  Out << "  " << std::left << std::setw(4) << "#" << std::setw(24) << "name" << std::setw(16) << "display"
      << std::setw(10) << "label"
      << "value\n";
  for (std::size_t I = 0; I < Info.Parameters.size(); ++I) {
    const TParameterInfo& P = Info.Parameters[I];
    Out << "  " << std::setw(4) << I << std::setw(24) << P.Name << std::setw(16) << P.Display << std::setw(10)
        << P.Label << P.Value << (P.Automatable ? "" : "  (not automatable)") << "\n";
  }
  Out << std::right << "Can do\n";
  for (const TCanDoAnswer& C : Info.CanDos)
    Out << "  " << std::left << std::setw(24) << C.Text << CanDoWord(C.Answer) << "\n";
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
  const std::vector<std::string> Flags = FlagNames(Info.Flags);
  for (std::size_t I = 0; I < Flags.size(); ++I) Out << (I ? ", " : "") << JsonQuote(Flags[I]);
  Out << "],\n"
      << "  \"inputs\": " << Info.Inputs << ",\n"
      << "  \"outputs\": " << Info.Outputs << ",\n"
      << "  \"latency\": " << Info.Latency << ",\n"
      << "  \"tailSize\": " << Info.TailSize << ",\n"
      << "  \"currentProgram\": " << Info.CurrentProgram << ",\n"
      << "  \"programs\": [";
  for (std::size_t I = 0; I < Info.Programs.size(); ++I) Out << (I ? ", " : "") << JsonQuote(Info.Programs[I]);
  Out << "],\n  \"parameters\": [";
  for (std::size_t I = 0; I < Info.Parameters.size(); ++I) {
    const TParameterInfo& P = Info.Parameters[I];
    Out << (I ? "," : "") << "\n    {\"index\": " << I << ", \"name\": " << JsonQuote(P.Name)
        << ", \"label\": " << JsonQuote(P.Label) << ", \"display\": " << JsonQuote(P.Display)
        << ", \"value\": " << JsonNumber(P.Value) << ", \"automatable\": " << (P.Automatable ? "true" : "false") << "}";
  }
  Out << "\n  ],\n  \"canDo\": {";
  for (std::size_t I = 0; I < Info.CanDos.size(); ++I)
    Out << (I ? "," : "") << "\n    " << JsonQuote(Info.CanDos[I].Text) << ": " << Info.CanDos[I].Answer;
  Out << "\n  }\n}\n";
}

std::string JsonQuote(const std::string& Text) {
  std::string Quoted = "\"";
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const unsigned char U = static_cast<unsigned char>(Text[I]);
    const std::size_t Length = Utf8SequenceLength(Text, I);
    if (U == '"' || U == '\\') {
      Quoted += '\\';
      Quoted += Text[I];
    } else if (U < 0x20 || Length == 0) {
      Quoted += UnicodeEscape(U);
    } else {
      Quoted.append(Text, I, Length);
      I += Length - 1;
    }
  }
  return Quoted + "\"";
}
