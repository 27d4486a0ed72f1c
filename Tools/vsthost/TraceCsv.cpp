#include "TraceCsv.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "Host/HostError.h"

namespace {

// The reading current at Time_s: the last one taken at or before it.
std::string ReadingAt(const std::vector<std::optional<double>>& Readings, double Time_s) {
  const long long Index = static_cast<long long>(std::floor(Time_s / kShortTermInterval_s + 1e-6)) - 1;
  if (Index < 0 || Readings.empty()) return "";
  const std::optional<double>& Reading = Readings[std::min<std::size_t>(Index, Readings.size() - 1)];
  if (!Reading) return "";
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.2f", *Reading);
  return Text;
}

}  // namespace

void WriteTraceCsv(const TRenderTrace& Trace, const TPendingFile& File) {
  const std::unique_ptr<FILE, int (*)(FILE*)> Out(std::fopen(File.Path().c_str(), "w"), &std::fclose);
  if (!Out) throw EHostError("cannot write " + File.Target());
  std::fprintf(Out.get(), "time_s,input_dB,output_dB,gain_dB,input_shortterm_LUFS,output_shortterm_LUFS\n");
  for (std::size_t I = 0; I < Trace.Levels.size(); ++I) {
    const TLevelPoint& P = Trace.Levels[I];
    const double End = I + 1 < Trace.Levels.size() ? Trace.Levels[I + 1].Time_s : P.Time_s + kLevelWindow_s;
    std::fprintf(Out.get(), "%.4f,%.2f,%.2f,%.2f,%s,%s\n", P.Time_s, P.Input_dB, P.Output_dB, P.Gain_dB,
                 ReadingAt(Trace.InputShortTerm, End).c_str(), ReadingAt(Trace.OutputShortTerm, End).c_str());
  }
  if (std::fflush(Out.get()) != 0 || std::ferror(Out.get())) throw EHostError("cannot write " + File.Target());
}
