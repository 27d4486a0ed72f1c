#include "FileRenderer.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "HostError.h"
#include "LevelTrace.h"
#include "Plot.h"
#include "RenderTrace.h"
#include "TraceCsv.h"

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

// Resumed for the length of a pass; suspended again also when the pass fails,
// so the next file finds the plug-in as the first did.
class TResumed {
 public:
  explicit TResumed(TPlugin& Plugin) : FPlugin(Plugin) { FPlugin.Resume(); }
  ~TResumed() { FPlugin.Suspend(); }
  TResumed(const TResumed&) = delete;
  TResumed& operator=(const TResumed&) = delete;

 private:
  TPlugin& FPlugin;
};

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

std::string PlotTitle(const std::string& InputPath, const std::string& EffectName) {
  return std::filesystem::path(InputPath).filename().string() + " through " + EffectName;
}

}  // namespace

struct TFileRenderer::TPass {
  std::int64_t Frames = 0;
  std::vector<TLevelPoint> Levels;
  TLoudness Output;
  std::vector<std::optional<double>> OutputShortTerm;
};

TFileRenderer::TFileRenderer(const TRenderSettings& Settings)
    : FSettings(Settings), FPlugin(Settings.PluginPath), FProcessor(FPlugin, Settings.Precision, Settings.BlockSize),
      FIn(static_cast<std::size_t>(Settings.BlockSize) * kMaxFileChannels), FOut(FIn.size()) {
  for (const TParameterAssignment& setting : Settings.Settings) ApplyAssignment(FPlugin, setting);
}

TFileRenderer::TPass TFileRenderer::RenderPass(TAudioReader& Reader, TAudioWriter& Writer, int MainChannels,
                                               TLoudnessMeter* InputMeter, TRenderProgress& Progress) {
  const TAudioFormat& format = Reader.Format();
  TLevelTrace trace(format.SampleRate, format.Channels);
  TLoudnessMeter outputMeter(format.SampleRate, format.Channels);
  TPass pass;
  const TResumed resumed(FPlugin);
  while (const std::int64_t frames = Reader.Read(FIn.data(), FSettings.BlockSize)) {
    ProcessBlock(FProcessor, MainChannels, format.Channels, static_cast<int>(frames), FIn, FOut);
    Writer.Write(FOut.data(), frames);
    if (InputMeter) InputMeter->Add(FIn.data(), frames);
    outputMeter.Add(FOut.data(), frames);
    for (std::int64_t f = 0; f < frames; ++f) trace.Add(&FIn[f * format.Channels], &FOut[f * format.Channels]);
    pass.Frames += frames;
    Progress.Done(frames);
  }
  pass.Levels = trace.Points();
  pass.Output = outputMeter.Result();
  pass.OutputShortTerm = outputMeter.ShortTerm();
  return pass;
}

TRenderSummary TFileRenderer::Render(const TRenderFiles& Files, TRenderProgress& Progress) {
  OutputFormatFor(Files.OutputPath);  // refuse an unknown extension before any work
  TAudioReader reader(Files.InputPath);
  const TAudioFormat format = reader.Format();
  CheckFileChannels(format, Files.InputPath);
  const int main = MainChannels(FPlugin, format.Channels);
  FPlugin.SetStream(format.SampleRate, FSettings.BlockSize);
  Progress.Expect(format.Frames);

  TAudioWriter writer(Files.OutputPath, format.SampleRate, format.Channels);
  std::optional<TPendingFile> plot = PendingIfAsked(Files.PlotPath), csv = PendingIfAsked(Files.CsvPath);
  TLoudnessMeter inputMeter(format.SampleRate, format.Channels);
  TPass pass = RenderPass(reader, writer, main, &inputMeter, Progress);

  const TRenderTrace trace{std::move(pass.Levels), inputMeter.Result(), pass.Output, inputMeter.ShortTerm(),
                           std::move(pass.OutputShortTerm)};
  TRenderSummary summary;
  summary.EffectName = FPlugin.Text(effGetEffectName);
  summary.Frames = pass.Frames;
  summary.SampleRate = format.SampleRate;
  summary.Channels = format.Channels;
  summary.Input = trace.Input;
  summary.Output = trace.Output;
  Summarise(trace.Levels, summary);

  if (plot) WritePlot(trace, PlotTitle(Files.InputPath, summary.EffectName), *plot);
  if (csv) WriteTraceCsv(trace, *csv);
  writer.Commit();
  if (plot) plot->Commit();
  if (csv) csv->Commit();
  return summary;
}
