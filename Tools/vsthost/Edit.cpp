#include "Edit.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "FileClaims.h"
#include "Host/HostError.h"
#include "HostCallback.h"
#include "HostWindow.h"
#include "PendingFile.h"
#include "Plugin.h"
#include "SettingsLine.h"

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto kIdleInterval = std::chrono::milliseconds(15);
constexpr int kBlockSize = 512;

// A 440 Hz tone whose level sweeps between -36 and -3 dBFS every four seconds.
class TSweepTone {
 public:
  explicit TSweepTone(double SampleRate) : FSampleRate(SampleRate) {}
  float Next() {
    const double T = static_cast<double>(FFrame++) / FSampleRate;
    const double Level_dB = -19.5 + 16.5 * std::sin(2 * std::numbers::pi * T / 4);
    return static_cast<float>(std::pow(10, Level_dB / 20) * std::sin(2 * std::numbers::pi * 440 * T));
  }

 private:
  double FSampleRate;
  long long FFrame = 0;
};

// Processes, in blocks, the audio due since the last call, so the plug-in runs in real time.
class TAudioFeed {
 public:
  TAudioFeed(const TPlugin& Plugin, bool Silence)
      : FPlugin(Plugin),
        FTone(HostStream().SampleRate),
        FSilence(Silence),
        FBuffers(4, std::vector<float>(kBlockSize)) {}
  void CatchUp(double Elapsed_s) {
    const auto Due = static_cast<long long>(Elapsed_s * HostStream().SampleRate);
    while (FDone < Due) {
      const int N = static_cast<int>(std::min<long long>(kBlockSize, Due - FDone));
      for (int I = 0; I < N; ++I) FBuffers[0][I] = FBuffers[1][I] = FSilence ? 0.0f : FTone.Next();
      float* In[2] = {FBuffers[0].data(), FBuffers[1].data()};
      float* Out[2] = {FBuffers[2].data(), FBuffers[3].data()};
      FPlugin.Process(In, Out, N);
      FDone += N;
    }
  }

 private:
  const TPlugin& FPlugin;
  TSweepTone FTone;
  bool FSilence;
  std::vector<std::vector<float>> FBuffers;
  long long FDone = 0;
};

// The editor's size as effEditGetRect reports it; unchanged when it reports none.
void EditorSize(const TPlugin& Plugin, int& Width, int& Height) {
  const ERect* Rect = Plugin.EditRect();
  if (!Rect || Rect->Right - Rect->Left <= 0 || Rect->Bottom - Rect->Top <= 0) return;
  Width = Rect->Right - Rect->Left;
  Height = Rect->Bottom - Rect->Top;
}

// Closes the editor while the host's window still exists, also when the session fails.
struct TOpenEditor {
  const TPlugin& Plugin;
  ~TOpenEditor() { Plugin.EditClose(); }
};

// Writes the screenshot beside its target and renames it into place once whole.
void TakeScreenshot(const THostWindow& Window, const std::string& Path) {
  TPendingFile File(Path);
  Window.Screenshot(File);
  File.Commit();
}

// Opens the editor in the window and runs it until the window closes, the
// screenshot is taken or the time is up; closes it again.
void ShowEditor(const TPlugin& Plugin, THostWindow& Window, const TEditOptions& Options, TEditSummary& Summary) {
  if (!Plugin.EditOpen(reinterpret_cast<void*>(Window.Id())))
    throw EHostError(Options.PluginPath + " did not open its editor");
  const TOpenEditor Editor{Plugin};
  EditorSize(Plugin, Summary.Width, Summary.Height);
  Window.Resize(Summary.Width, Summary.Height);

  TAudioFeed Feed(Plugin, Options.Silence);
  bool ScreenshotDue = !Options.ScreenshotPath.empty();
  const TClock::time_point Start = TClock::now();
  for (TClock::time_point Tick = Start; Window.Pump(); Tick += kIdleInterval) {
    const double Elapsed_s = std::chrono::duration<double>(TClock::now() - Start).count();
    if (ScreenshotDue && Elapsed_s * 1000 >= Options.ScreenshotAfter_ms) {
      TakeScreenshot(Window, Options.ScreenshotPath);
      ScreenshotDue = false;
      if (Options.Seconds == 0) break;
    }
    if (Options.Seconds > 0 && Elapsed_s >= Options.Seconds) break;
    Feed.CatchUp(Elapsed_s);
    Plugin.EditIdle();
    ++Summary.IdleTicks;
    std::this_thread::sleep_until(Tick + kIdleInterval);
  }
}

}  // namespace

TEditSummary Edit(const TEditOptions& Options) {
  TFileClaims Claims(Options.Force, "");
  const bool Replaces =
      !Options.ScreenshotPath.empty() && Claims.ClaimOutput(Options.ScreenshotPath, "screenshot", "the editor");
  TPlugin Plugin(Options.PluginPath);
  if (!Plugin.HasFlag(effFlagsHasEditor)) throw EHostError(Options.PluginPath + " has no editor");
  if (Plugin.MainChannels() != 2 || !Plugin->Process32Replacing)
    throw EHostError(Options.PluginPath + " does not process stereo 32-bit audio");
  for (const TParameterAssignment& Setting : Options.Settings) ApplyAssignment(Plugin, Setting);
  TEditSummary Summary{Plugin.Text(effGetEffectName)};
  Summary.Replaced = Replaces;
  Summary.Width = 320, Summary.Height = 240;
  EditorSize(Plugin, Summary.Width, Summary.Height);
  THostWindow Window(Summary.Width, Summary.Height, Summary.EffectName);
  Plugin.StartProcessing();
  ShowEditor(Plugin, Window, Options, Summary);
  Summary.Settings = SettingsOf(Plugin);
  return Summary;
}
