#include "TraceCsv.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "OutputStream.h"

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;  // written at a time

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
  TOutputStream Out(File);
  std::string Text = "time_s,input_dB,output_dB,gain_dB,input_shortterm_LUFS,output_shortterm_LUFS\n";
  for (std::size_t I = 0; I < Trace.Levels.size(); ++I) {
    const TLevelPoint& P = Trace.Levels[I];
    const double End = I + 1 < Trace.Levels.size() ? Trace.Levels[I + 1].Time_s : P.Time_s + kLevelWindow_s;
    char Row[256];
    std::snprintf(Row, sizeof Row, "%.4f,%.2f,%.2f,%.2f,%s,%s\n", P.Time_s, P.Input_dB, P.Output_dB, P.Gain_dB,
                  ReadingAt(Trace.InputShortTerm, End).c_str(), ReadingAt(Trace.OutputShortTerm, End).c_str());
    Text += Row;
    if (Text.size() < kChunkBytes) continue;
    Out.Write(Text.data(), static_cast<std::int64_t>(Text.size()));
    Text.clear();
  }
  Out.Write(Text.data(), static_cast<std::int64_t>(Text.size()));
  Out.Close();
}
