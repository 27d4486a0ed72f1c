#include "FileRenderer.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "Figures.h"
#include "HostCallback.h"
#include "HostError.h"
#include "LevelTrace.h"
#include "LoudnessTarget.h"
#include "Plot.h"
#include "RenderTrace.h"
#include "TraceCsv.h"

namespace {

constexpr int kMaxFileChannels = 2;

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
void ProcessBlock(TBlockProcessor& Processor, int MainChannels, int Channels, int Frames, const std::vector<double>& In,
                  std::vector<double>& Out) {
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

std::string PlotTitle(const std::string& InputPath, const std::string& EffectName) {
  return std::filesystem::path(InputPath).filename().string() + " through " + EffectName;
}

// Sets the Output a target loudness chose.
void SetOutput(const TPlugin& Plugin, double Output_dB, double Target_LUFS, const std::string& File) {
  const std::string value = Fixed(Output_dB, 2);
  try {
    ApplyAssignment(Plugin, {"Output", value});
  } catch (const EHostError& e) {
    throw EHostError(File + ": " + Fixed(Target_LUFS, 1) + " LUFS needs Output at " + value + " dB, but " + e.what());
  }
}

}  // namespace

struct TFileRenderer::TPass {
  std::int64_t Frames = 0;
  std::vector<TLevelPoint> Levels;
  TLoudness Output;
  std::vector<std::optional<double>> OutputShortTerm;
  int Renders = 1;
  std::optional<double> TargetOutput_dB;
};

TFileRenderer::TFileRenderer(const TRenderSettings& Settings)
    : FSettings(Settings), FIn(static_cast<std::size_t>(Settings.BlockSize) * kMaxFileChannels), FOut(FIn.size()) {
  TRenderInstance probe(Settings, HostStream().SampleRate);
  const TPlugin& plugin = probe.Plugin();
  if (Settings.TargetLoudness_LUFS) OutputParameter(plugin);
  FEffectName = plugin.Text(effGetEffectName);
  FInputs = plugin.Effect().numInputs;
  FOutputs = plugin.Effect().numOutputs;
  FMainChannels = plugin.MainChannels();
}

void TFileRenderer::CheckChannels(const TAudioFormat& Format) const {
  if (FMainChannels < Format.Channels)
    throw EHostError(FSettings.PluginPath + " has " + std::to_string(FInputs) + " inputs and " +
                     std::to_string(FOutputs) + " outputs; it cannot process " + std::to_string(Format.Channels) +
                     " channels");
}

TFileRenderer::TPass TFileRenderer::RenderPass(TRenderInstance& Instance, TAudioReader& Reader, TAudioWriter& Writer,
                                               TLoudnessMeter* InputMeter, TRenderProgress& Progress) {
  const TAudioFormat& format = Reader.Format();
  TLevelTrace trace(format.SampleRate, format.Channels);
  TLoudnessMeter outputMeter(format.SampleRate, format.Channels);
  TPass pass;
  Instance.Plugin().Resume();  // a pass that fails leaves suspending to the instance's end
  while (const std::int64_t frames = Reader.Read(FIn.data(), FSettings.BlockSize)) {
    ProcessBlock(Instance.Processor(), FMainChannels, format.Channels, static_cast<int>(frames), FIn, FOut);
    Writer.Write(FOut.data(), frames);
    if (InputMeter) InputMeter->Add(FIn.data(), frames);
    outputMeter.Add(FOut.data(), frames);
    for (std::int64_t f = 0; f < frames; ++f) trace.Add(&FIn[f * format.Channels], &FOut[f * format.Channels]);
    pass.Frames += frames;
    Progress.Done(frames);
  }
  Instance.Plugin().Suspend();
  pass.Levels = trace.Points();
  pass.Output = outputMeter.Result();
  pass.OutputShortTerm = outputMeter.ShortTerm();
  return pass;
}

TFileRenderer::TPass TFileRenderer::RenderOntoTarget(TAudioReader& Reader, const TRenderFiles& Files,
                                                     TLoudnessMeter& InputMeter, std::optional<TAudioWriter>& Writer,
                                                     TRenderProgress& Progress) {
  const TAudioFormat& format = Reader.Format();
  std::optional<TLoudnessTarget> target;
  if (FSettings.TargetLoudness_LUFS) target.emplace(*FSettings.TargetLoudness_LUFS);
  Progress.Expect(format.Frames * (target ? 2 : 1));
  for (int render = 1;; ++render) {
    if (render > 1) Reader.Rewind();
    if (render > 2) Progress.Expect(format.Frames);
    TRenderInstance instance(FSettings, format.SampleRate);
    if (render > 1) SetOutput(instance.Plugin(), target->NextOutput_dB(), target->Target_LUFS(), Files.InputPath);
    Writer.emplace(Files.OutputPath, format.SampleRate, format.Channels);  // the last render's file goes
    TPass pass = RenderPass(instance, Reader, *Writer, render == 1 ? &InputMeter : nullptr, Progress);
    if (!target) return pass;
    pass.TargetOutput_dB = DisplayedNumber(instance.Plugin(), OutputParameter(instance.Plugin()));
    pass.Renders = render;
    if (target->Reached(*pass.TargetOutput_dB, pass.Output.Integrated_LUFS, Files.InputPath)) return pass;
  }
}

void TFileRenderer::CheckTruePeak(const TPass& Pass, const std::string& File) const {
  const std::optional<double>& limit = FSettings.TruePeakMax_dBTP;
  const std::optional<double>& peak = Pass.Output.TruePeak_dBTP;
  if (!limit || !peak || *peak <= *limit) return;
  std::string message = File + ": the output's true peak would be " + Fixed(*peak, 2) +
                        " dBTP, above --true-peak-max " + Fixed(*limit, 1) + " dBTP";
  if (Pass.TargetOutput_dB)
    message += " at the Output (" + Fixed(*Pass.TargetOutput_dB, 2) + " dB) that brings it to " +
               Fixed(*FSettings.TargetLoudness_LUFS, 1) + " LUFS";
  throw EHostError(message + "; nothing written");
}

TRenderSummary TFileRenderer::Summary(const TAudioFormat& Format, const TPass& Pass, const TRenderTrace& Trace) const {
  TRenderSummary summary;
  summary.EffectName = FEffectName;
  summary.Frames = Pass.Frames;
  summary.SampleRate = Format.SampleRate;
  summary.Channels = Format.Channels;
  summary.Input = Trace.Input;
  summary.Output = Trace.Output;
  summary.Renders = Pass.Renders;
  summary.TargetOutput_dB = Pass.TargetOutput_dB;
  Summarise(Trace.Levels, summary);
  return summary;
}

TRenderSummary TFileRenderer::Render(const TRenderFiles& Files, TRenderProgress& Progress) {
  OutputFormatFor(Files.OutputPath);  // refuse an unknown extension before any work
  TAudioReader reader(Files.InputPath);
  const TAudioFormat format = reader.Format();
  CheckFileChannels(format, Files.InputPath);
  CheckChannels(format);

  std::optional<TPendingFile> plot = PendingIfAsked(Files.PlotPath), csv = PendingIfAsked(Files.CsvPath);
  std::optional<TAudioWriter> writer;
  TLoudnessMeter inputMeter(format.SampleRate, format.Channels);
  TPass pass = RenderOntoTarget(reader, Files, inputMeter, writer, Progress);
  CheckTruePeak(pass, Files.InputPath);

  const TRenderTrace trace{std::move(pass.Levels), inputMeter.Result(), pass.Output, inputMeter.ShortTerm(),
                           std::move(pass.OutputShortTerm)};
  const TRenderSummary summary = Summary(format, pass, trace);
  if (plot) WritePlot(trace, PlotTitle(Files.InputPath, summary.EffectName), *plot);
  if (csv) WriteTraceCsv(trace, *csv);
  writer->Commit();
  if (plot) plot->Commit();
  if (csv) csv->Commit();
  return summary;
}
