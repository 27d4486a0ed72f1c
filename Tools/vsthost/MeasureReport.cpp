#include "MeasureReport.h"

#include <algorithm>
#include <cstdio>

#include "Figures.h"
#include "InfoFormat.h"
#include "TextCells.h"

namespace {

constexpr char kColumns[] = "  %8s %7s %8s %9s %8s\n";

void PrintMeasurementJson(const TMeasurement& M, std::ostream& Out) {
  Out << ", \"frames\": " << M.Frames << ", \"sampleRate\": " << M.SampleRate << ", \"channels\": " << M.Channels
      << ", \"integratedLufs\": " << JsonFigure(M.Loudness.Integrated_LUFS)
      << ", \"rangeLu\": " << JsonFigure(M.Loudness.Range_LU)
      << ", \"truePeakDbtp\": " << JsonFigure(M.Loudness.TruePeak_dBTP)
      << ", \"samplePeakDbfs\": " << JsonFigure(M.SamplePeak_dBFS) << ", \"rmsDbfs\": " << JsonFigure(M.Rms_dBFS)
      << ", \"nonFiniteSamples\": " << M.NonFiniteSamples;
}

}  // namespace

void PrintMeasureTable(const std::vector<TMeasureResult>& Results, std::ostream& Out) {
  std::size_t Width = TextCells("file");
  for (const TMeasureResult& R : Results) Width = std::max(Width, TextCells(R.Path));
  char Row[256];
  std::snprintf(Row, sizeof Row, kColumns, "LUFS", "LRA", "dBTP", "peak dBFS", "RMS dBFS");
  Out << PaddedToCells("file", Width) << Row;
  for (const TMeasureResult& R : Results) {
    Out << PaddedToCells(R.Path, Width);
    if (!R.Measurement) {
      Out << "  failed\n";
      continue;
    }
    const TMeasurement& M = *R.Measurement;
    std::snprintf(Row, sizeof Row, kColumns, FigureText(M.Loudness.Integrated_LUFS, 1).c_str(),
                  FigureText(M.Loudness.Range_LU, 1).c_str(), FigureText(M.Loudness.TruePeak_dBTP, 1).c_str(),
                  FigureText(M.SamplePeak_dBFS, 1).c_str(), FigureText(M.Rms_dBFS, 1).c_str());
    Out << Row;
  }
}

void PrintMeasureJson(const std::vector<TMeasureResult>& Results, std::ostream& Out) {
  Out << "{\"files\": [";
  std::size_t Done = 0;
  for (std::size_t I = 0; I < Results.size(); ++I) {
    const TMeasureResult& R = Results[I];
    Out << (I ? ",\n " : "\n ") << "{\"status\": \"" << (R.Measurement ? "done" : "failed")
        << "\", \"input\": " << JsonQuote(R.Path);
    if (R.Measurement) {
      PrintMeasurementJson(*R.Measurement, Out);
      ++Done;
    } else {
      Out << ", \"error\": " << JsonQuote(R.Error);
    }
    Out << "}";
  }
  Out << "\n],\n \"done\": " << Done << ", \"failed\": " << Results.size() - Done << "}";
}
