// A small Windows host for the plug-in DLL, run under wine by scripts/test-windows:
//   WinTestHost identity DLL                 loads it with LoadLibrary and checks what it tells a host
//   WinTestHost signal OUT.wav               writes the test signal (stereo, 32-bit float, 44.1 kHz)
//   WinTestHost render DLL IN OUT [I=N]...   processes IN in blocks of 256 with normalised values N
//   WinTestHost render-clap CLAP IN OUT [I=V]...  the same through the .clap's first plug-in, with real values V
//   WinTestHost compare A.wav B.wav          bit-identical, or the largest difference (at most 1e-6)
//   WinTestHost editor DLL SHOT.png          opens the editor in a window of its own, drives it, saves a screenshot
// Every command prints what failed and exits with 1 then.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClapEventLists.h"
#include "ClapInstance.h"
#include "ClapLibrary.h"
#include "ClapTestHost.h"
#include "GUI/Png.h"
#include "Host/LoadedEffect.h"
#include "OmbrelParameters.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int kBlock = 256;

int Failures = 0;

void Check(bool Ok, const std::string& What) {
  if (Ok) return;
  std::cerr << "FAILED: " << What << "\n";
  ++Failures;
}

// The host side: a generic host that processes offline and records automation.
int LastAutomatedIndex = -1;

TVstIntPtr VST_CALL HostCallback(TVSTEffect*, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  switch (Opcode) {
    case amVersion: return 2400;
    case amAutomate: LastAutomatedIndex = Index; return 0;
    case amGetSampleRate: return kSampleRate;
    case amGetBlockSize: return kBlock;
    case amGetVendorString: std::strcpy(static_cast<char*>(Ptr), "Ombrel Tests"); return 1;
    case amGetProductString: std::strcpy(static_cast<char*>(Ptr), "WinTestHost"); return 1;
    case amWillReplaceOrAccumulate: return 1;
    default: return 0;
  }
}

// Stereo 32-bit float WAV files: ours are written plainly; a reader skips the chunks it does not need.
struct TAudio {
  int Channels = 2;
  std::vector<float> Samples;  // interleaved
  int Frames() const { return static_cast<int>(Samples.size()) / Channels; }
};

void WriteWav(const std::string& Path, const TAudio& A) {
  std::ofstream Out(Path, std::ios::binary);
  auto U32 = [&](std::uint32_t V) { Out.write(reinterpret_cast<const char*>(&V), 4); };
  auto U16 = [&](std::uint16_t V) { Out.write(reinterpret_cast<const char*>(&V), 2); };
  const std::uint32_t Bytes = static_cast<std::uint32_t>(A.Samples.size() * 4);
  Out.write("RIFF", 4), U32(36 + Bytes), Out.write("WAVEfmt ", 8), U32(16), U16(3), U16(A.Channels);
  U32(kSampleRate), U32(kSampleRate * 4 * A.Channels), U16(4 * A.Channels), U16(32);
  Out.write("data", 4), U32(Bytes), Out.write(reinterpret_cast<const char*>(A.Samples.data()), Bytes);
  if (!Out) throw std::runtime_error("cannot write " + Path);
}

TAudio ReadWav(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::vector<char> File((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  auto U32 = [&](std::size_t At) {
    std::uint32_t V;
    std::memcpy(&V, &File[At], 4);
    return V;
  };
  auto U16 = [&](std::size_t At) {
    std::uint16_t V;
    std::memcpy(&V, &File[At], 2);
    return V;
  };
  if (File.size() < 12 || std::memcmp(File.data(), "RIFF", 4) || std::memcmp(&File[8], "WAVE", 4))
    throw std::runtime_error(Path + " is no WAV file");
  TAudio A;
  bool Float = false;
  for (std::size_t At = 12; At + 8 <= File.size();) {
    const std::uint32_t Size = U32(At + 4);
    if (At + 8 + Size > File.size()) break;
    if (!std::memcmp(&File[At], "fmt ", 4)) {
      A.Channels = U16(At + 10);
      const std::uint16_t Tag = U16(At + 8);
      Float = (Tag == 3 || (Tag == 0xFFFE && Size >= 40 && U16(At + 8 + 24) == 3)) && U16(At + 8 + 14) == 32;
    } else if (!std::memcmp(&File[At], "data", 4)) {
      if (!Float) throw std::runtime_error(Path + " is not 32-bit float");
      A.Samples.resize(Size / 4);
      std::memcpy(A.Samples.data(), &File[At + 8], A.Samples.size() * 4);
      return A;
    }
    At += 8 + Size + (Size & 1);
  }
  throw std::runtime_error(Path + " has no audio");
}

// Loud and quiet passages, a level that jumps and a silent tail, so that the
// attack, the release, the knee and the high-pass all take part.
TAudio TestSignal() {
  TAudio A;
  const int Frames = 3 * kSampleRate;
  A.Samples.resize(static_cast<std::size_t>(Frames) * 2);
  std::uint32_t Noise = 12345;
  for (int F = 0; F < Frames; ++F) {
    const double T = double(F) / kSampleRate;
    Noise = Noise * 1664525u + 1013904223u;
    const double White = double(Noise >> 8) / double(1u << 24) - 0.5;
    const double Level = T < 0.5   ? 0.5
                         : T < 1.0 ? 0.01
                         : T < 1.8 ? 0.3 * (1 + std::sin(2 * std::numbers::pi * 3 * T))
                         : T < 2.5 ? 0.9
                                   : 0;
    const double Tone = std::sin(2 * std::numbers::pi * (220 + 200 * T) * T);
    A.Samples[2 * F] = static_cast<float>(Level * (0.8 * Tone + 0.2 * White));
    A.Samples[2 * F + 1] = static_cast<float>(Level * (0.6 * Tone - 0.4 * White));
  }
  return A;
}

int Identity(const std::string& Dll) {
  const TLoadedEffect P(Dll, HostCallback);
  const TVSTEffect& E = *P.Record();
  const TPluginEntry Main = P.Library().Export("main");
  Check(P.Library().Export("VSTPluginMain") != nullptr, "the DLL exports VSTPluginMain");
  Check(Main != nullptr, "the DLL exports main");
  Check(E.Magic == kEffectMagic, "magic 'VstP'");
  Check(E.UniqueID == ('O' << 24 | 'M' << 16 | 'B' << 8 | 'L'), "unique identifier OMBL");
  Check(E.EffectFlags == 4121, "flags 4121, got " + std::to_string(E.EffectFlags));
  Check(E.numParams == kParamCount, std::to_string(kParamCount) + " parameters");
  Check(E.numInputs == 2 && E.numOutputs == 2, "two inputs and two outputs");
  Check(P.Text(effGetEffectName) == "Ombrel Leveling Amplifier", "effect name");
  Check(P.Text(effGetVendorString) == "Brannoch", "vendor");
  Check(P.Text(effGetProductString) == "Tarnwick Example", "product");
  Check(P.Text(effGetParamName, 3) == "Attack", "parameter 3 is Attack");
  // The normalised value that reads 0.5 ms, found by bisection on what the display says
  // (below 1 ms it counts microseconds).
  auto AttackMs = [&](float N) {
    P.SetParameter(3, N);
    const double Shown = std::stod(P.Text(effGetParamDisplay, 3));
    return P.Text(effGetParamLabel, 3) == "ms" ? Shown : Shown / 1000;
  };
  float Low = 0, High = 1;
  for (int I = 0; I < 40; ++I) (AttackMs((Low + High) / 2) < 0.5 ? Low : High) = (Low + High) / 2;
  AttackMs(High);
  Check(P.Text(effGetParamDisplay, 3) == "500.0", "Attack at 0.5 ms reads 500.0, not " + P.Text(effGetParamDisplay, 3));
  // The micro sign in Windows-1252: one byte.
  Check(P.Text(effGetParamLabel, 3) == "\xB5s", "Attack's label at 0.5 ms is B5 73");
  // The second entry makes its own instance.
  if (TEffectProxy Second(Main ? Main(HostCallback) : nullptr); Second) {
    Check(Second.Record() != P.Record() && Second->UniqueID == E.UniqueID, "main opens a second instance");
    Second.Close();
  } else {
    Check(false, "main answers an effect");
  }
  return Failures ? 1 : 0;
}

// A command line's settings "I=V": parameter index I, value V as written, so that each format reads it at its
// own precision.
struct TSetting {
  int Index;
  std::string Value;
};

std::vector<TSetting> ParseSettings(const std::vector<std::string>& Settings) {
  std::vector<TSetting> Parsed;
  for (const std::string& S : Settings) {
    const std::size_t Equals = S.find('=');
    Parsed.push_back({std::stoi(S.substr(0, Equals)), S.substr(Equals + 1)});
  }
  return Parsed;
}

// In run through Process(Inputs, Outputs, Frames) in blocks of kBlock frames, two channels each way.
template <class TProcess>
TAudio RenderBlocks(const TAudio& In, TProcess Process) {
  TAudio Out;
  Out.Channels = In.Channels;
  Out.Samples.resize(In.Samples.size());
  std::vector<float> Buffers(4 * kBlock);
  float* Inputs[2] = {&Buffers[0], &Buffers[kBlock]};
  float* Outputs[2] = {&Buffers[2 * kBlock], &Buffers[3 * kBlock]};
  for (int Start = 0; Start < In.Frames(); Start += kBlock) {
    const int Frames = std::min(kBlock, In.Frames() - Start);
    for (int F = 0; F < Frames; ++F)
      for (int C = 0; C < 2; ++C) Inputs[C][F] = In.Samples[(Start + F) * 2 + C];
    Process(Inputs, Outputs, Frames);
    for (int F = 0; F < Frames; ++F)
      for (int C = 0; C < 2; ++C) Out.Samples[(Start + F) * 2 + C] = Outputs[C][F];
  }
  return Out;
}

int Render(const std::string& Dll, const std::string& InPath, const std::string& OutPath,
           const std::vector<std::string>& Settings) {
  const TAudio In = ReadWav(InPath);
  const TLoadedEffect P(Dll, HostCallback);
  P.SetSampleRate(kSampleRate);
  P.SetBlockSize(kBlock);
  for (const TSetting& S : ParseSettings(Settings)) P.SetParameter(S.Index, std::stof(S.Value));
  P.SetProcessPrecision(pp32);
  P.Resume();
  P.StartProcess();
  const TAudio Out =
      RenderBlocks(In, [&](float** Inputs, float** Outputs, int Frames) { P.Process(Inputs, Outputs, Frames); });
  P.StopProcess();
  P.Suspend();
  WriteWav(OutPath, Out);
  return 0;
}

// The values reach the plug-in in a flush before it is activated, as a host restores a project.
int RenderClap(const std::string& Clap, const std::string& InPath, const std::string& OutPath,
               const std::vector<std::string>& Settings) {
  const TAudio In = ReadWav(InPath);
  const TClapLibrary Library(Clap);
  TClapTestHost Host;
  TClapInstance Instance(Library, Host, Library.Factory().GetPluginDescriptor(&Library.Factory(), 0)->Id);
  TClapInputEventList Values;
  for (const TSetting& S : ParseSettings(Settings))
    Values.AddParamValue(0, static_cast<TClapId>(S.Index), std::stod(S.Value));
  TClapOutputEventList Edits;
  Instance.Extension<TClapPluginParams>(kClapExtParams)->Flush(&Instance.Plugin(), Values.Record(), Edits.Record());
  Instance.Activate(kSampleRate, kBlock);
  const TClapInputEventList NoEvents;
  const TAudio Out = RenderBlocks(In, [&](float** Inputs, float** Outputs, int Frames) {
    const TClapInstance::TChannels<float> Input = {{Inputs[0], Inputs[0] + Frames}, {Inputs[1], Inputs[1] + Frames}};
    TClapInstance::TChannels<float> Output;
    if (Instance.Process(Input, Output, NoEvents, Edits) != cpsContinue) throw std::runtime_error("process failed");
    for (int C = 0; C < 2; ++C) std::copy(Output[C].begin(), Output[C].end(), Outputs[C]);
  });
  WriteWav(OutPath, Out);
  return 0;
}

int Compare(const std::string& APath, const std::string& BPath) {
  const TAudio A = ReadWav(APath), B = ReadWav(BPath);
  if (A.Samples.size() != B.Samples.size() || A.Channels != B.Channels) {
    std::cerr << "FAILED: the two renders differ in length or channels\n";
    return 1;
  }
  if (std::memcmp(A.Samples.data(), B.Samples.data(), A.Samples.size() * 4) == 0) {
    std::cout << "bit-identical: " << A.Frames() << " frames\n";
    return 0;
  }
  double Largest = 0;
  std::size_t Differing = 0;
  for (std::size_t I = 0; I < A.Samples.size(); ++I) {
    Largest = std::max(Largest, std::abs(double(A.Samples[I]) - double(B.Samples[I])));
    Differing += std::memcmp(&A.Samples[I], &B.Samples[I], 4) != 0;
  }
  std::cout << Differing << " of " << A.Samples.size() << " samples differ, by at most " << Largest << "\n";
  return Largest <= 1e-6 ? 0 : 1;
}

// The editor in a top-level window of ours, pumped as a host pumps it.
LRESULT CALLBACK FrameProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
  return DefWindowProcW(Window, Message, W, L);
}

void Pump(const TEffectProxy& P, int Rounds) {
  for (int R = 0; R < Rounds; ++R) {
    MSG Msg;
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&Msg);
      DispatchMessageW(&Msg);
    }
    P.EditIdle();
    Sleep(10);
  }
}

TPixelMap Screenshot(HWND Window, int Width, int Height) {
  HDC Screen = GetDC(Window);
  HDC Memory = CreateCompatibleDC(Screen);
  BITMAPINFO Info{};
  Info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* Bits = nullptr;
  HBITMAP Bitmap = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ Old = SelectObject(Memory, Bitmap);
  BitBlt(Memory, 0, 0, Width, Height, Screen, 0, 0, SRCCOPY);
  GdiFlush();
  TPixelMap Map(Width, Height);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      Map.SetPixel(X, Y, static_cast<const std::uint32_t*>(Bits)[Y * Width + X] | 0xFF000000u);
  SelectObject(Memory, Old);
  DeleteObject(Bitmap);
  DeleteDC(Memory);
  ReleaseDC(Window, Screen);
  return Map;
}

int Editor(const std::string& Dll, const std::string& ShotPath) {
  const TLoadedEffect P(Dll, HostCallback);
  HINSTANCE Instance = GetModuleHandleW(nullptr);
  WNDCLASSW Class{};
  Class.lpfnWndProc = FrameProc;
  Class.hInstance = Instance;
  Class.lpszClassName = L"OmbrelTestFrame";
  Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&Class);
  HWND Frame = CreateWindowExW(0, Class.lpszClassName, L"Ombrel Leveling Amplifier", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                               400, nullptr, nullptr, Instance, nullptr);
  Check(Frame != nullptr, "the host window opens");
  ShowWindow(Frame, SW_SHOWNORMAL);
  Check(P.EditOpen(Frame) == 1, "effEditOpen answers 1");
  ERect* Rect = nullptr;
  Check(P.Dispatch(effEditGetRect, 0, 0, &Rect) == 1 && Rect, "effEditGetRect answers the rectangle");
  const int Width = Rect ? Rect->Right - Rect->Left : 0, Height = Rect ? Rect->Bottom - Rect->Top : 0;
  Check(Width == 338 && Height == 310,
        "the editor is 338 x 310, got " + std::to_string(Width) + " x " + std::to_string(Height));
  RECT Outer{0, 0, Width, Height};
  AdjustWindowRect(&Outer, WS_OVERLAPPEDWINDOW, FALSE);
  SetWindowPos(Frame, nullptr, 0, 0, Outer.right - Outer.left, Outer.bottom - Outer.top, SWP_NOMOVE | SWP_NOZORDER);
  HWND Editor = GetWindow(Frame, GW_CHILD);
  Check(Editor != nullptr && (GetWindowLongW(Editor, GWL_STYLE) & WS_CHILD), "the editor is a child window");
  Pump(P, 30);

  // The ratio dial (its centre at 208, 68): one wheel notch up changes Ratio (parameter 5) and tells the host.
  const float Ratio = P.Parameter(5);
  POINT At{208, 68};
  ClientToScreen(Editor, &At);
  SendMessageW(Editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(At.x, At.y));
  Check(P.Parameter(5) > Ratio, "the wheel turns the ratio dial up");
  Check(LastAutomatedIndex == 5, "the host hears of the ratio change");
  // A drag upwards with the left button turns it further.
  const float Wheeled = P.Parameter(5);
  SetFocus(Frame);
  SendMessageW(Editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(208, 68));
  Check(GetFocus() == Frame, "a click on a dial leaves the keyboard with the host's window");
  Check(GetCapture() == Editor, "a press captures the mouse for the drag");
  SendMessageW(Editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(208, 40));
  SendMessageW(Editor, WM_LBUTTONUP, 0, MAKELPARAM(208, 40));
  Check(GetCapture() != Editor, "the release ends the capture");
  Check(P.Parameter(5) > Wheeled, "dragging up turns the ratio dial up");
  // A right click on the meter opens its speed menu in a pop-up window; Escape closes it.
  auto PopupOf = [&] {
    HWND Found = nullptr;
    for (HWND W = FindWindowExW(nullptr, nullptr, L"OmbrelNativeWindow", nullptr); W;
         W = FindWindowExW(nullptr, W, L"OmbrelNativeWindow", nullptr))
      if (IsWindowVisible(W)) Found = W;
    return Found;
  };
  SendMessageW(Editor, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(164, 215));
  SendMessageW(Editor, WM_RBUTTONUP, 0, MAKELPARAM(164, 215));
  HWND Menu = PopupOf();
  Check(Menu != nullptr, "a right click on the meter opens a pop-up menu");
  if (Menu) SendMessageW(Menu, WM_KEYDOWN, VK_ESCAPE, 0);
  Pump(P, 5);
  Check(PopupOf() == nullptr, "Escape closes the pop-up menu");

  Pump(P, 10);
  RedrawWindow(Frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(P, 5);
  const TPixelMap Shot = Screenshot(Editor, Width, Height);
  SavePngFile(Shot, ShotPath);
  // Knobs, lamp, meter and captions: far more than a blank or single-colour window shows.
  std::vector<std::uint32_t> Colours;
  for (int Y = 0; Y < Height; Y += 3)
    for (int X = 0; X < Width; X += 3) Colours.push_back(Shot.Pixel(X, Y));
  std::sort(Colours.begin(), Colours.end());
  const auto Distinct = std::unique(Colours.begin(), Colours.end()) - Colours.begin();
  Check(Distinct > 200, "the screenshot shows the editor (" + std::to_string(Distinct) + " colours)");

  P.EditClose();
  Check(!IsWindow(Editor), "effEditClose removes the editor's window");
  DestroyWindow(Frame);
  return Failures ? 1 : 0;
}

}  // namespace

int main(int Argc, char** Argv) {
  const std::vector<std::string> Args(Argv + 1, Argv + Argc);
  try {
    if (Args.size() == 2 && Args[0] == "identity") return Identity(Args[1]);
    if (Args.size() == 2 && Args[0] == "signal") return WriteWav(Args[1], TestSignal()), 0;
    if (Args.size() >= 4 && Args[0] == "render")
      return Render(Args[1], Args[2], Args[3], std::vector<std::string>(Args.begin() + 4, Args.end()));
    if (Args.size() >= 4 && Args[0] == "render-clap")
      return RenderClap(Args[1], Args[2], Args[3], std::vector<std::string>(Args.begin() + 4, Args.end()));
    if (Args.size() == 3 && Args[0] == "compare") return Compare(Args[1], Args[2]);
    if (Args.size() == 3 && Args[0] == "editor") return Editor(Args[1], Args[2]);
  } catch (const std::exception& E) {
    std::cerr << "FAILED: " << E.what() << "\n";
    return 1;
  }
  std::cerr << "usage: WinTestHost identity|signal|render|render-clap|compare|editor ...\n";
  return 2;
}
