#include "RenderReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Figures.h"
#include "InfoFormat.h"
#include "TextCells.h"

namespace {

// One row of the loudness table: a name, the input's and the output's figure, the unit.
void PrintLoudnessRow(std::ostream& Out, const char* Name, const std::optional<double>& Input,
                      const std::optional<double>& Output, const char* Unit) {
  char Row[128];
  std::snprintf(Row, sizeof Row, "  %-20s %8s %8s  %s\n", Name, FigureText(Input, 1).c_str(),
                FigureText(Output, 1).c_str(), Unit);
  Out << Row;
}

void PrintLoudnessJson(std::ostream& Out, const TLoudness& Loudness) {
  Out << "{\"integratedLufs\": " << JsonFigure(Loudness.Integrated_LUFS)
      << ", \"rangeLu\": " << JsonFigure(Loudness.Range_LU)
      << ", \"truePeakDbtp\": " << JsonFigure(Loudness.TruePeak_dBTP) << "}";
}

void PrintJsonTexts(std::ostream& Out, const std::vector<std::string>& Texts) {
  Out << "[";
  for (std::size_t I = 0; I < Texts.size(); ++I) Out << (I ? ", " : "") << JsonQuote(Texts[I]);
  Out << "]";
}

void PrintSettingsJson(std::ostream& Out, const TRenderSettings& Settings) {
  std::vector<std::string> Assignments;
  for (const TParameterAssignment& A : Settings.Settings) Assignments.push_back(A.Name + "=" + A.Value);
  Out << "{\"plugin\": " << JsonQuote(Settings.PluginPath) << ", \"set\": ";
  PrintJsonTexts(Out, Assignments);
  Out << ", \"block\": " << Settings.BlockSize
      << ", \"precision\": " << (Settings.Precision == TPrecision::Double ? 64 : 32)
      << ", \"targetLufs\": " << JsonFigure(Settings.TargetLoudness_LUFS)
      << ", \"targetPeakDbfs\": " << JsonFigure(Settings.TargetPeak_dBFS)
      << ", \"targetRmsDbfs\": " << JsonFigure(Settings.TargetRms_dBFS)
      << ", \"truePeakMaxDbtp\": " << JsonFigure(Settings.TruePeakMax_dBTP)
      << ", \"truePeakCheckDbtp\": " << JsonFigure(Settings.TruePeakCheck_dBTP)
      << ", \"allowNonFinite\": " << (Settings.AllowNonFinite ? "true" : "false") << "}";
}

// What --format and --bits asked for; null: as the input.
void PrintFormatRequestJson(std::ostream& Out, const TFormatRequest& Request) {
  Out << "{\"container\": " << (Request.Container ? JsonQuote(ContainerName(*Request.Container)) : "null")
      << ", \"bits\": " << (Request.Word ? JsonQuote(WordName(*Request.Word)) : "null") << "}";
}

// "target loudness -16.0 LUFS: Output set to 3.20 dB, found in 2 renders, reached -16.0 LUFS"
void PrintTarget(const TRenderSummary& Summary, std::ostream& Out) {
  const TTargetMeasure Measure = Summary.Target->Measure;
  Out << "target " << MeasureName(Measure) << " " << LevelText(Measure, Summary.Target->Level) << ": "
      << (Summary.TargetGainByHost ? "the host's gain after the plug-in" : "Output") << " set to "
      << Fixed(*Summary.TargetOutput_dB, 2) << " dB, found in " << Summary.Renders << " renders, reached "
      << (Summary.TargetReached ? LevelText(Measure, *Summary.TargetReached) : "none") << "\n";
}

// "true-peak limiter at -1.0 dBTP: limited 1234 frames (0.6 %), at most 4.2 dB"
void PrintLimiter(const TLimiterReport& Limiter, std::int64_t Frames, std::ostream& Out) {
  const TLimiterStatistics& S = Limiter.Statistics;
  Out << "true-peak limiter at " << Fixed(Limiter.Ceiling_dBTP, 1) << " dBTP: limited " << S.FramesLimited << " frames";
  if (S.FramesLimited)
    Out << " (" << Fixed(100.0 * static_cast<double>(S.FramesLimited) / static_cast<double>(Frames), 1) << " %), "
        << (std::isfinite(S.MostGainReduction_dB) ? "at most " + Fixed(S.MostGainReduction_dB, 1) + " dB"
                                                  : std::string("muting some"));
  Out << "\n";
}

void PrintTargetJson(const TRenderSummary& Summary, std::ostream& Out) {
  Out << "{\"measure\": " << JsonQuote(MeasureKey(Summary.Target->Measure))
      << ", \"level\": " << Fixed(Summary.Target->Level, 2) << ", \"reached\": " << JsonFigure(Summary.TargetReached)
      << ", \"outputDb\": " << Fixed(*Summary.TargetOutput_dB, 2)
      << ", \"byHost\": " << (Summary.TargetGainByHost ? "true" : "false") << ", \"renders\": " << Summary.Renders
      << "}";
}

// A reduction that muted frames has no figure in dB: "muted" says so.
void PrintLimiterJson(const TLimiterReport& Limiter, std::ostream& Out) {
  const TLimiterStatistics& S = Limiter.Statistics;
  const bool Muted = !std::isfinite(S.MostGainReduction_dB);
  Out << "{\"ceilingDbtp\": " << Fixed(Limiter.Ceiling_dBTP, 2) << ", \"framesLimited\": " << S.FramesLimited
      << ", \"mostGainReductionDb\": " << (Muted ? std::string("null") : Fixed(S.MostGainReduction_dB, 2))
      << ", \"muted\": " << (Muted ? "true" : "false") << "}";
}

// A file that was rendered: its files and its summary.
void PrintDoneJson(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out) {
  Out << "{\"status\": \"done\", \"effectName\": " << JsonQuote(Summary.EffectName)
      << ", \"input\": " << JsonQuote(Files.InputPath) << ", \"output\": " << JsonQuote(Files.OutputPath)
      << ", \"outputFormat\": " << JsonQuote(Summary.OutputFormat)
      << ", \"formatNote\": " << JsonQuote(Files.FormatNote) << ", \"frames\": " << Summary.Frames
      << ", \"sampleRate\": " << Summary.SampleRate << ", \"channels\": " << Summary.Channels
      << ",\n \"framesDeclared\": " << Summary.FramesDeclared << ", \"clippedSamples\": " << Summary.ClippedSamples
      << ", \"nonFiniteInputSamples\": " << Summary.NonFiniteInputSamples
      << ",\n \"loudest10msDbfs\": {\"input\": " << Fixed(Summary.LoudestInput_dB, 2)
      << ", \"output\": " << Fixed(Summary.LoudestOutput_dB, 2) << "}"
      << ", \"gainDb\": {\"lowest\": " << Fixed(Summary.LowestGain_dB, 2)
      << ", \"highest\": " << Fixed(Summary.HighestGain_dB, 2) << "}"
      << ",\n \"loudness\": {\"input\": ";
  PrintLoudnessJson(Out, Summary.Input);
  Out << ",\n              \"output\": ";
  PrintLoudnessJson(Out, Summary.Output);
  Out << "},\n \"target\": ";
  if (Summary.TargetOutput_dB)
    PrintTargetJson(Summary, Out);
  else
    Out << "null";
  Out << ", \"limiter\": ";
  if (Summary.Limiter)
    PrintLimiterJson(*Summary.Limiter, Out);
  else
    Out << "null";
  Out << ",\n \"warnings\": ";
  PrintJsonTexts(Out, RenderWarnings(Summary, Files));
  Out << "}";
}

}  // namespace

std::vector<std::string> RenderWarnings(const TRenderSummary& Summary, const TRenderFiles& Files) {
  std::vector<std::string> Warnings;
  const std::string Frames = std::to_string(Summary.Frames);
  const std::string Cause = Summary.ReadFailure.empty() ? "" : " (" + Summary.ReadFailure + ")";
  if (Summary.Frames < Summary.FramesDeclared)
    Warnings.push_back(Files.InputPath + ": its header declares " + std::to_string(Summary.FramesDeclared) +
                       " frames, but only " + Frames + " could be read" + Cause + "; the output holds those " + Frames);
  else if (!Cause.empty())
    Warnings.push_back(Files.InputPath + ": reading stopped after " + Frames + " frames" + Cause +
                       "; the output holds those " + Frames);
  if (Summary.ClippedSamples)
    Warnings.push_back(Files.OutputPath + ": " + std::to_string(Summary.ClippedSamples) +
                       " samples lay beyond full scale and were clipped; the output's figures measure the clipped "
                       "audio");
  if (Summary.NonFiniteInputSamples)
    Warnings.push_back(Files.InputPath + ": " + std::to_string(Summary.NonFiniteInputSamples) +
                       " samples are not finite (NaN or infinity) and went through as they are");
  return Warnings;
}

void PrintRenderWarnings(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out) {
  for (const std::string& Warning : RenderWarnings(Summary, Files)) Out << "vsthost: warning: " << Warning << "\n";
}

void PrintRenderSummary(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out) {
  Out << Summary.EffectName << ": " << Summary.Frames << " frames, " << Summary.SampleRate << " Hz, "
      << Summary.Channels << " channel(s) -> " << Files.OutputPath << " (" << Summary.OutputFormat << ")\n"
      << "loudest 10 ms: input " << Fixed(Summary.LoudestInput_dB, 1) << " dBFS, output "
      << Fixed(Summary.LoudestOutput_dB, 1) << " dBFS; gain from " << Fixed(Summary.LowestGain_dB, 1) << " to "
      << Fixed(Summary.HighestGain_dB, 1) << " dB where there is input\n";
  char Header[128];
  std::snprintf(Header, sizeof Header, "  %-20s %8s %8s\n", "loudness", "input", "output");
  Out << Header;
  PrintLoudnessRow(Out, "integrated", Summary.Input.Integrated_LUFS, Summary.Output.Integrated_LUFS, "LUFS");
  PrintLoudnessRow(Out, "range", Summary.Input.Range_LU, Summary.Output.Range_LU, "LU");
  PrintLoudnessRow(Out, "true peak", Summary.Input.TruePeak_dBTP, Summary.Output.TruePeak_dBTP, "dBTP");
  if (!Files.FormatNote.empty()) Out << Files.FormatNote << "\n";
  if (Summary.TargetOutput_dB) PrintTarget(Summary, Out);
  if (Summary.Limiter) PrintLimiter(*Summary.Limiter, Summary.Frames, Out);
  for (const std::string& Path : Summary.Replaced) Out << "--force: replaced the existing " << Path << "\n";
}

void PrintBatchTable(const std::vector<TBatchResult>& Results, const std::string& Directory, std::ostream& Out) {
  std::size_t Width = 4;
  int Rendered = 0, Replaced = 0;
  for (const TBatchResult& R : Results) Width = std::max(Width, TextCells(R.Name));
  char Row[512];
  std::snprintf(Row, sizeof Row, "  %8s %8s  %7s %7s  %8s  %9s\n", "LUFS in", "LUFS out", "LRA in", "LRA out",
                "dBTP out", "Output dB");
  Out << PaddedToCells("file", Width) << Row;
  for (const TBatchResult& R : Results) {
    Out << PaddedToCells(R.Name, Width);
    if (!R.Summary) {
      Out << "  failed\n";  // its message went to standard error as it failed
      continue;
    }
    const TRenderSummary& S = *R.Summary;
    std::snprintf(Row, sizeof Row, "  %8s %8s  %7s %7s  %8s  %9s\n", FigureText(S.Input.Integrated_LUFS, 1).c_str(),
                  FigureText(S.Output.Integrated_LUFS, 1).c_str(), FigureText(S.Input.Range_LU, 1).c_str(),
                  FigureText(S.Output.Range_LU, 1).c_str(), FigureText(S.Output.TruePeak_dBTP, 1).c_str(),
                  FigureText(S.TargetOutput_dB, 2, "").c_str());
    Out << Row;
    ++Rendered;
    Replaced += static_cast<int>(S.Replaced.size());
  }
  for (const TBatchResult& R : Results)
    if (R.Summary && !R.Files.FormatNote.empty()) Out << R.Name << ": " << R.Files.FormatNote << "\n";
  Out << Rendered << " of " << Results.size() << " files rendered into " << Directory;
  if (Replaced) Out << ", replacing " << Replaced << " existing file(s) (--force)";
  Out << "\n";
}

void PrintReportJson(const TRenderSettings& Settings, const std::vector<TBatchResult>& Results, std::ostream& Out) {
  Out << "{\"settings\": ";
  PrintSettingsJson(Out, Settings);
  Out << ",\n \"outputFormat\": ";
  PrintFormatRequestJson(Out, Settings.OutputFormat);
  Out << ",\n \"files\": [";
  std::int64_t Done = 0, Clipped = 0, NonFinite = 0;
  for (std::size_t I = 0; I < Results.size(); ++I) {
    const TBatchResult& R = Results[I];
    Out << (I ? ",\n " : "\n ");
    if (!R.Summary) {
      Out << "{\"status\": " << (R.Error.empty() ? "\"planned\"" : "\"failed\"")
          << ", \"input\": " << JsonQuote(R.Files.InputPath) << ", \"output\": " << JsonQuote(R.Files.OutputPath)
          << (R.Error.empty() ? ", \"outputFormat\": " + JsonQuote(R.PlannedFormat)
                              : ", \"error\": " + JsonQuote(R.Error))
          << "}";
      continue;
    }
    PrintDoneJson(*R.Summary, R.Files, Out);
    ++Done;
    Clipped += R.Summary->ClippedSamples;
    NonFinite += R.Summary->NonFiniteInputSamples;
  }
  const auto Failed = std::count_if(Results.begin(), Results.end(), [](auto& R) { return !R.Error.empty(); });
  Out << "\n],\n \"done\": " << Done << ", \"failed\": " << Failed << ", \"clipped\": " << Clipped
      << ", \"nonFinite\": " << NonFinite << "}";
}

void PrintPlan(const std::vector<TBatchResult>& Results, std::ostream& Out) {
  for (const TBatchResult& R : Results)
    if (R.Error.empty())
      Out << "would write " << R.Files.OutputPath << " (" << R.PlannedFormat << ") from " << R.Files.InputPath << "\n";
  for (const TBatchResult& R : Results)
    if (R.Error.empty() && !R.Files.FormatNote.empty()) Out << R.Name << ": " << R.Files.FormatNote << "\n";
  const auto Failed = std::count_if(Results.begin(), Results.end(), [](auto& R) { return !R.Error.empty(); });
  Out << "--dry-run: nothing written; " << Results.size() - Failed << " of " << Results.size()
      << " files would be rendered\n";
}
