#include "FileRenderer.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "Figures.h"
#include "FixedGain.h"
#include "Host/HostError.h"
#include "HostCallback.h"
#include "LevelTrace.h"
#include "LimiterStage.h"
#include "LoudnessTarget.h"
#include "OutputGain.h"
#include "Plot.h"
#include "RenderTrace.h"
#include "SignalLevel.h"
#include "TraceCsv.h"

namespace {

constexpr int kMaxFileChannels = 2;

void CheckFileChannels(const TAudioFormat& Format, const std::string& Path) {
  if (Format.Channels < 1 || Format.Channels > kMaxFileChannels)
    throw EHostError(Path + " has " + std::to_string(Format.Channels) +
                     " channels; only mono and stereo files are supported");
}

// The input, once the output's name has passed.
TAudioReader OpenInput(const TRenderFiles& Files, const TFormatRequest& Request) {
  CheckOutputPath(Files.OutputPath, Request);  // refuse an unknown extension before any work
  return TAudioReader(Files.InputPath);
}

std::optional<TPendingFile> PendingIfAsked(const std::string& Path) {
  if (Path.empty()) return std::nullopt;
  return std::optional<TPendingFile>(std::in_place, Path);
}

// One file block through the plug-in: file channels in, file channels out.
void ProcessBlock(TBlockProcessor& Processor, int MainChannels, int Channels, int Frames, const std::vector<double>& In,
                  std::vector<double>& Out) {
  for (int Frame = 0; Frame < Frames; ++Frame)
    for (int C = 0; C < MainChannels; ++C)
      Processor.SetInput(C, Frame, In[Frame * Channels + std::min(C, Channels - 1)]);
  Processor.Process(Frames);
  for (int Frame = 0; Frame < Frames; ++Frame)
    for (int C = 0; C < Channels; ++C) Out[Frame * Channels + C] = Processor.Output(C, Frame);
}

// Whether a render keeps its traces over time, the 10 ms levels and the short-term readings: for a plot or CSV.
bool KeepsTraces(const TRenderFiles& Files) { return !Files.PlotPath.empty() || !Files.CsvPath.empty(); }

std::string PlotTitle(const std::string& InputPath, const std::string& EffectName) {
  return std::filesystem::path(InputPath).filename().string() + " through " + EffectName;
}

// Sets the Output a target level chose.
void SetOutput(TOutputGain& Gain, double Output_dB, const TTargetLevel& Target, const std::string& File) {
  try {
    Gain.Set(Output_dB);
  } catch (const EHostError& E) {
    throw EHostError(File + ": " + LevelText(Target.Measure, Target.Level) + " needs Output at " + Fixed(Output_dB, 2) +
                     " dB, but " + E.what());
  }
}

}  // namespace

struct TFileRenderer::TPass {
  std::int64_t Frames = 0;
  std::int64_t ClippedSamples = 0;
  std::vector<TLevelPoint> Levels;  // kept for a plot or CSV
  TLevelExtremes LevelExtremes;
  TLoudness Output;
  std::vector<std::optional<double>> OutputShortTerm;
  std::optional<double> SamplePeak_dBFS, Rms_dBFS;
  std::optional<TLimiterReport> Limiter;
  int Renders = 1;
  std::optional<double> TargetOutput_dB, TargetReached;
  bool TargetGainByHost = false;
  std::optional<double> FixedGain_dB;  // FixedGainOf the plug-in as it rendered

  // The level of the output that a target measures.
  std::optional<double> Level(TTargetMeasure Measure) const {
    switch (Measure) {
      case TTargetMeasure::SamplePeak: return SamplePeak_dBFS;
      case TTargetMeasure::Rms: return Rms_dBFS;
      case TTargetMeasure::IntegratedLoudness: break;
    }
    return Output.Integrated_LUFS;
  }
};

// A file opened for its render once every check before the first block has
// passed, in the order the render meets them: the output's name, the input,
// its channels and the plug-in's, the output's format, the input's loudness
// meter, the first render's instance at the input's rate, the encoder.
struct TFileRenderer::TOpened {
  TOpened(const TFileRenderer& Renderer, const TRenderFiles& Files);

  TAudioReader Reader;
  TOutputFormat Output;
  TLoudnessMeter InputMeter;
  std::optional<TRenderInstance> Instance;  // the first render's; each further render makes its own
};

TFileRenderer::TOpened::TOpened(const TFileRenderer& Renderer, const TRenderFiles& Files)
    : Reader(OpenInput(Files, Renderer.FSettings.OutputFormat)),
      Output(Renderer.CheckedOutput(Files, Reader.Format())),
      InputMeter(Reader.Format().SampleRate, Reader.Format().Channels,
                 {.TruePeak = Renderer.FSettings.InputTruePeak, .ShortTerm = KeepsTraces(Files)}),
      Instance(std::in_place, Renderer.FSettings, Reader.Format().SampleRate) {
  CheckWritable(Files.OutputPath, Output, Reader.Format().SampleRate, Reader.Format().Channels);
}

TFileRenderer::TFileRenderer(const TRenderSettings& Settings)
    : FSettings(Settings), FIn(static_cast<std::size_t>(Settings.BlockSize) * kMaxFileChannels), FOut(FIn.size()) {
  TRenderInstance Probe(Settings, HostStream().SampleRate);
  const TPlugin& Plugin = Probe.Plugin();
  FEffectName = Plugin.Text(effGetEffectName);
  FInputs = Plugin->numInputs;
  FOutputs = Plugin->numOutputs;
  FMainChannels = Plugin.MainChannels();
}

void TFileRenderer::CheckChannels(const TAudioFormat& Format) const {
  if (FMainChannels < Format.Channels)
    throw EHostError(FSettings.PluginPath + " has " + std::to_string(FInputs) + " inputs and " +
                     std::to_string(FOutputs) + " outputs; it cannot process " + std::to_string(Format.Channels) +
                     " channels");
}

TFileRenderer::TPass TFileRenderer::RenderPass(TRenderInstance& Instance, const TOutputGain& Gain, TAudioReader& Reader,
                                               TAudioWriter& Writer, TLoudnessMeter* InputMeter, bool KeepTraces,
                                               TRenderProgress& Progress) {
  const TAudioFormat& Format = Reader.Format();
  TLevelTrace Trace(Format.SampleRate, Format.Channels, KeepTraces);
  TLoudnessMeter OutputMeter(Format.SampleRate, Format.Channels, {.ShortTerm = KeepTraces});
  TSignalLevel OutputLevel(Format.Channels);
  std::optional<TLimiterStage> Limiter;
  if (FSettings.TruePeakMax_dBTP) Limiter.emplace(Format.SampleRate, Format.Channels, *FSettings.TruePeakMax_dBTP);
  std::vector<double> Waiting;  // the input frames whose output the limiter still holds back
  TPass Pass;
  // Writes output frames and measures them beside the input frames they came from.
  const auto Emit = [&](double* Out, std::int64_t Frames) {
    Pass.ClippedSamples += Writer.Write(Out, Frames);  // Out holds what the file holds from here on
    OutputMeter.Add(Out, Frames);
    OutputLevel.Add(Out, Frames);
    Trace.Add(Waiting.data(), Out, Frames);
    Waiting.erase(Waiting.begin(), Waiting.begin() + Frames * Format.Channels);
    Pass.Frames += Frames;
  };
  Instance.Plugin().StartProcessing();  // a pass that fails leaves suspending to the instance's end
  while (const std::int64_t Frames = Reader.Read(FIn.data(), FSettings.BlockSize)) {
    ProcessBlock(Instance.Processor(), FMainChannels, Format.Channels, static_cast<int>(Frames), FIn, FOut);
    Gain.Apply(FOut.data(), Frames * Format.Channels);
    if (InputMeter) InputMeter->Add(FIn.data(), Frames);
    Waiting.insert(Waiting.end(), FIn.begin(), FIn.begin() + Frames * Format.Channels);
    Emit(FOut.data(), Limiter ? Limiter->Process(FOut.data(), Frames) : Frames);
    Progress.Done(Frames);
  }
  Instance.Plugin().StopProcessing();
  if (Limiter) {
    std::vector<double> HeldBack = Limiter->Finish();
    Emit(HeldBack.data(), static_cast<std::int64_t>(HeldBack.size()) / Format.Channels);
    Pass.Limiter = TLimiterReport{Limiter->Ceiling_dBTP(), Limiter->Statistics()};
  }
  Pass.Levels = Trace.Points();
  Pass.LevelExtremes = Trace.Extremes();
  Pass.Output = OutputMeter.Result();
  Pass.OutputShortTerm = OutputMeter.ShortTerm();
  Pass.SamplePeak_dBFS = OutputLevel.SamplePeak_dBFS();
  Pass.Rms_dBFS = OutputLevel.Rms_dBFS();
  return Pass;
}

TFileRenderer::TPass TFileRenderer::RenderOntoTarget(TOpened& File, const TRenderFiles& Files,
                                                     std::optional<TAudioWriter>& Writer, TRenderProgress& Progress) {
  TAudioReader& Reader = File.Reader;
  const TAudioFormat& Format = Reader.Format();
  std::optional<TLoudnessTarget> Target;
  if (const std::optional<TTargetLevel> Level = FSettings.Target()) Target.emplace(*Level);
  Progress.Expect(Format.Frames * (Target ? 2 : 1));
  for (int Render = 1;; ++Render) {
    if (Render > 1) Reader.Rewind();
    if (Render > 2) Progress.Expect(Format.Frames);
    if (Render > 1) File.Instance.emplace(FSettings, Format.SampleRate);  // the last render's instance goes
    TRenderInstance& Instance = *File.Instance;
    TOutputGain Gain(Instance.Plugin());
    if (Render > 1) SetOutput(Gain, Target->NextOutput_dB(), Target->Target(), Files.InputPath);
    Writer.emplace(Files.OutputPath, File.Output, Format.SampleRate, Format.Channels,
                   Reader.Metadata());  // the last render's file goes
    TLoudnessMeter* InputMeter = Render == 1 ? &File.InputMeter : nullptr;
    TPass Pass = RenderPass(Instance, Gain, Reader, *Writer, InputMeter, KeepsTraces(Files), Progress);
    if (Render == 1) CheckFinite(File.InputMeter, Files.InputPath);
    Pass.FixedGain_dB = FixedGainOf(Instance.Plugin());
    if (!Target) return Pass;
    Pass.TargetOutput_dB = Gain.Gain_dB();
    Pass.TargetGainByHost = Gain.ByHost();
    Pass.Renders = Render;
    Pass.TargetReached = Pass.Level(Target->Target().Measure);
    if (Target->Reached(*Pass.TargetOutput_dB, Pass.TargetReached, Files.InputPath)) return Pass;
  }
}

void TFileRenderer::CheckFinite(const TLoudnessMeter& InputMeter, const std::string& File) const {
  const std::int64_t Count = InputMeter.NonFiniteSamples();
  if (Count && !FSettings.AllowNonFinite)
    throw EHostError(File + " holds " + std::to_string(Count) +
                     " samples that are not finite (NaN or infinity); nothing written "
                     "(--allow-non-finite renders them as they are)");
}

void TFileRenderer::CheckTruePeak(const TPass& Pass, const std::string& File) const {
  const std::optional<double>& Limit = FSettings.TruePeakCheck_dBTP;
  const std::optional<double>& Peak = Pass.Output.TruePeak_dBTP;
  if (!Limit || !Peak || *Peak <= *Limit) return;
  std::string Message = File + ": the output's true peak would be " + Fixed(*Peak, 2) +
                        " dBTP, above --true-peak-check " + Fixed(*Limit, 1) + " dBTP";
  if (const std::optional<TTargetLevel> Target = FSettings.Target(); Target && Pass.TargetOutput_dB)
    Message += " at the Output (" + Fixed(*Pass.TargetOutput_dB, 2) + " dB) that brings it to " +
               LevelText(Target->Measure, Target->Level);
  throw EHostError(Message + "; nothing written");
}

TRenderSummary TFileRenderer::Summary(const TAudioReader& Reader, const TPass& Pass, const TRenderTrace& Trace,
                                      std::int64_t NonFiniteInputSamples) const {
  const TLevelExtremes& Levels = Pass.LevelExtremes;
  const TAudioFormat& Format = Reader.Format();
  TRenderSummary Result;
  Result.EffectName = FEffectName;
  Result.Frames = Pass.Frames;
  Result.FramesDeclared = Format.Frames;
  Result.ReadFailure = Reader.ReadFailure();
  Result.ClippedSamples = Pass.ClippedSamples;
  Result.NonFiniteInputSamples = NonFiniteInputSamples;
  Result.SampleRate = Format.SampleRate;
  Result.Channels = Format.Channels;
  Result.Input = Trace.Input;
  Result.Output = Trace.Output;
  Result.Renders = Pass.Renders;
  if (Pass.TargetOutput_dB) Result.Target = FSettings.Target();
  Result.TargetOutput_dB = Pass.TargetOutput_dB;
  Result.TargetReached = Pass.TargetReached;
  Result.TargetGainByHost = Pass.TargetGainByHost;
  Result.Limiter = Pass.Limiter;
  Result.LoudestInput_dB = Levels.LoudestInput_dB;
  Result.LoudestOutput_dB = Levels.LoudestOutput_dB;
  Result.LowestGain_dB = Levels.LowestGain_dB;
  Result.HighestGain_dB = Levels.HighestGain_dB;
  return Result;
}

TOutputFormat TFileRenderer::CheckedOutput(const TRenderFiles& Files, const TAudioFormat& Format) const {
  CheckFileChannels(Format, Files.InputPath);
  CheckChannels(Format);
  return OutputFormatFor(Files.OutputPath, Format.FileFormat, FSettings.OutputFormat);
}

TOutputFormat TFileRenderer::Check(const TRenderFiles& Files) const { return TOpened(*this, Files).Output; }

TRenderSummary TFileRenderer::Render(const TRenderFiles& Files, TRenderProgress& Progress) {
  TOpened File(*this, Files);
  std::optional<TPendingFile> Plot = PendingIfAsked(Files.PlotPath), Csv = PendingIfAsked(Files.CsvPath);
  std::optional<TAudioWriter> Writer;
  TPass Pass = RenderOntoTarget(File, Files, Writer, Progress);
  CheckTruePeak(Pass, Files.InputPath);

  const TLoudnessMeter& InputMeter = File.InputMeter;
  const TRenderTrace Trace{std::move(Pass.Levels), InputMeter.Result(), Pass.Output, InputMeter.ShortTerm(),
                           std::move(Pass.OutputShortTerm)};
  TRenderSummary Result = Summary(File.Reader, Pass, Trace, InputMeter.NonFiniteSamples());
  Result.OutputFormat = File.Output.Name;
  if (Plot)
    WritePlot(Trace, {PlotTitle(Files.InputPath, Result.EffectName), FSettings.TargetLoudness_LUFS, Pass.FixedGain_dB},
              *Plot);
  if (Csv) WriteTraceCsv(Trace, *Csv);
  Writer->Commit();
  if (Plot) Plot->Commit();
  if (Csv) Csv->Commit();
  return Result;
}
