#include "Render.h"

#include <algorithm>
#include <optional>

#include "AudioFile.h"
#include "BlockProcessor.h"
#include "HostError.h"
#include "LevelTrace.h"
#include "Plot.h"
#include "Progress.h"

namespace {

constexpr int kMaxFileChannels = 2;

// The plug-in channels that carry the file's audio.
int MainChannels(const TPlugin& Plugin, int FileChannels) {
  const TVSTEffect& effect = Plugin.Effect();
  const int main = Plugin.MainChannels();
  if (main < FileChannels)
    throw EHostError(Plugin.Path() + " has " + std::to_string(effect.numInputs) + " inputs and " +
                     std::to_string(effect.numOutputs) + " outputs; it cannot process " +
                     std::to_string(FileChannels) + " channels");
  return main;
}

void CheckFileChannels(const TAudioFormat& Format, const std::string& Path) {
  if (Format.Channels < 1 || Format.Channels > kMaxFileChannels)
    throw EHostError(Path + " has " + std::to_string(Format.Channels) +
                     " channels; only mono and stereo files are supported");
}

std::optional<TPendingFile> PendingIfAsked(const std::string& Path) {
  if (Path.empty()) return std::nullopt;
  return std::optional<TPendingFile>(std::in_place, Path);
}

// One file block through the plug-in: file channels in, file channels out.
void ProcessBlock(TBlockProcessor& Processor, int MainChannels, int Channels, int Frames,
                  const std::vector<double>& In, std::vector<double>& Out) {
  for (int f = 0; f < Frames; ++f)
    for (int c = 0; c < MainChannels; ++c) Processor.SetInput(c, f, In[f * Channels + std::min(c, Channels - 1)]);
  Processor.Process(Frames);
  for (int f = 0; f < Frames; ++f)
    for (int c = 0; c < Channels; ++c) Out[f * Channels + c] = Processor.Output(c, f);
}

void Summarise(const std::vector<TLevelPoint>& Points, TRenderSummary& Summary) {
  Summary.LoudestInput_dB = Summary.LoudestOutput_dB = -120.0;
  bool First = true;
  for (const TLevelPoint& p : Points) {
    Summary.LoudestInput_dB = std::max(Summary.LoudestInput_dB, p.Input_dB);
    Summary.LoudestOutput_dB = std::max(Summary.LoudestOutput_dB, p.Output_dB);
    if (!p.Audible) continue;
    Summary.LowestGain_dB = First ? p.Gain_dB : std::min(Summary.LowestGain_dB, p.Gain_dB);
    Summary.HighestGain_dB = First ? p.Gain_dB : std::max(Summary.HighestGain_dB, p.Gain_dB);
    First = false;
  }
}

}  // namespace

TRenderSummary Render(const TRenderOptions& Options) {
  OutputFormatFor(Options.OutputPath);  // refuse an unknown extension before any work
  TAudioReader reader(Options.InputPath);
  const TAudioFormat format = reader.Format();
  CheckFileChannels(format, Options.InputPath);

  TPlugin plugin(Options.PluginPath);
  const int main = MainChannels(plugin, format.Channels);
  plugin.SetStream(format.SampleRate, Options.BlockSize);
  for (const TParameterAssignment& setting : Options.Settings) ApplyAssignment(plugin, setting);
  TBlockProcessor processor(plugin, Options.Precision, Options.BlockSize);

  TAudioWriter writer(Options.OutputPath, format.SampleRate, format.Channels);
  std::optional<TPendingFile> plot = PendingIfAsked(Options.PlotPath), csv = PendingIfAsked(Options.CsvPath);
  TLevelTrace trace(format.SampleRate, format.Channels);
  std::vector<double> in(static_cast<std::size_t>(Options.BlockSize) * format.Channels);
  std::vector<double> out(in.size());
  TProgress progress(format.Frames);
  std::int64_t done = 0;

  plugin.Resume();
  while (const std::int64_t frames = reader.Read(in.data(), Options.BlockSize)) {
    ProcessBlock(processor, main, format.Channels, static_cast<int>(frames), in, out);
    writer.Write(out.data(), frames);
    for (std::int64_t f = 0; f < frames; ++f) trace.Add(&in[f * format.Channels], &out[f * format.Channels]);
    progress.Update(done += frames);
  }
  plugin.Suspend();

  const std::vector<TLevelPoint> points = trace.Points();
  if (plot) WritePlot(points, *plot);
  if (csv) WriteLevelCsv(points, *csv);
  writer.Commit();
  if (plot) plot->Commit();
  if (csv) csv->Commit();

  TRenderSummary summary{plugin.Text(effGetEffectName), done, format.SampleRate, format.Channels};
  Summarise(points, summary);
  return summary;
}
