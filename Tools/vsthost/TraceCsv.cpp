#include "TraceCsv.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "HostError.h"

namespace {

// The reading current at Time_s: the last one taken at or before it.
std::string ReadingAt(const std::vector<std::optional<double>>& Readings, double Time_s) {
  const long long index = static_cast<long long>(std::floor(Time_s / kShortTermInterval_s + 1e-6)) - 1;
  if (index < 0 || Readings.empty()) return "";
  const std::optional<double>& reading = Readings[std::min<std::size_t>(index, Readings.size() - 1)];
  if (!reading) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *reading);
  return text;
}

}  // namespace

void WriteTraceCsv(const TRenderTrace& Trace, const TPendingFile& File) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(File.Path().c_str(), "w"), &std::fclose);
  if (!file) throw EHostError("cannot write " + File.Target());
  std::fprintf(file.get(), "time_s,input_dB,output_dB,gain_dB,input_shortterm_LUFS,output_shortterm_LUFS\n");
  for (std::size_t i = 0; i < Trace.Levels.size(); ++i) {
    const TLevelPoint& p = Trace.Levels[i];
    const double end = i + 1 < Trace.Levels.size() ? Trace.Levels[i + 1].Time_s : p.Time_s + kLevelWindow_s;
    std::fprintf(file.get(), "%.4f,%.2f,%.2f,%.2f,%s,%s\n", p.Time_s, p.Input_dB, p.Output_dB, p.Gain_dB,
                 ReadingAt(Trace.InputShortTerm, end).c_str(), ReadingAt(Trace.OutputShortTerm, end).c_str());
  }
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) throw EHostError("cannot write " + File.Target());
}
