// The one place where the VST 3 binding reaches the plug-in's module: every
// call into it, and every fact about its parameters, passes here, in VST 3's
// terms (parameter indices, normalised values as doubles, frames, bytes, a
// parent window). Each operation is the one a VST 2.4 host's call runs:
//  - Setup: effSetSampleRate and effSetBlockSize;
//  - Activate and Deactivate: effMainsChanged's resume and suspend;
//  - NormalisedValue and SetNormalisedValue: getParameter and setParameter,
//    with the refusal of a non-finite value and the exact read-back;
//  - Process: the replacing process call of the record's entry, under the
//    denormal guard, for one piece of a block;
//  - the editor: effEditOpen, effEditIdle, effEditClose.
// The module announces an edit of its editor to its host (amAutomate); here
// that announcement reaches the listener.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TOmbrelDataModule;

// What a parameter's value is to a host beyond its range.
enum class TVST3ParamKind {
  Plain,        // a value in its range
  Enumeration,  // an integer, each value with a text of its own
  Bypass,       // the host's bypass: 1 bypasses, 0 processes (VST 3's own polarity)
};

struct TVST3ParamDescription {
  std::string Title, ShortTitle;
  // Empty when the parameter's label changes with its value: its texts then carry the label.
  std::string Units;
  int StepCount;  // 0: continuous; n: n + 1 values
  double DefaultNormalised;
  TVST3ParamKind Kind;
  bool CanAutomate;
};

struct TVST3Identity {
  std::string Name, Vendor, Version;
};

class TVST3EditListener {
 public:
  // On the editor's thread: the editor gave parameter Index a new value.
  virtual void Edited(int Index, double Normalised) = 0;

 protected:
  ~TVST3EditListener() = default;
};

class TVST3ModuleAdapter {
 public:
  // Builds and opens the module as a VST 2.4 host's entry call and effOpen do; raises on failure.
  explicit TVST3ModuleAdapter(TVST3EditListener& Listener);
  ~TVST3ModuleAdapter();
  TVST3ModuleAdapter(const TVST3ModuleAdapter&) = delete;
  TVST3ModuleAdapter& operator=(const TVST3ModuleAdapter&) = delete;

  // The name, vendor and version the module declares, from a module built for the question.
  static TVST3Identity Identity();

  void Setup(double SampleRate, int MaxFrames);
  void Activate();
  void Deactivate();

  int ParameterCount() const;
  TVST3ParamDescription Parameter(int Index) const;
  double NormalisedValue(int Index) const;
  void SetNormalisedValue(int Index, double Value);
  // Along the parameter's curve, whatever its current value is.
  double PlainOf(int Index, double Normalised) const;
  double NormalisedOf(int Index, double Plain) const;
  // The display text of Normalised, with the label where the parameter's label varies.
  std::string ValueText(int Index, double Normalised);

  void Process(float** Inputs, float** Outputs, std::int32_t Frames);
  void Process(double** Inputs, double** Outputs, std::int32_t Frames);

  // The current program's values, and loading them back; false, changing nothing, for a state refused.
  std::vector<std::uint8_t> SaveState() const;
  bool LoadState(std::span<const std::uint8_t> State);

  int EditorWidth() const;
  int EditorHeight() const;
  // The editor as a child of the host's native window (an X window id, an HWND).
  bool OpenEditor(void* ParentWindow);
  void IdleEditor();
  void CloseEditor();

 private:
  struct TCloser {
    void operator()(TOmbrelDataModule* Module) const noexcept;
  };
  using TOpened = std::unique_ptr<TOmbrelDataModule, TCloser>;
  static TOpened Open();
  bool IsParameter(int Index) const { return Index >= 0 && Index < ParameterCount(); }

  TOpened FModule;
  // The values the module opened with, normalised: the parameters' defaults.
  std::vector<double> FDefaults;
  // A second module that only formats values, built when first asked: its display handlers read the value it holds.
  TOpened FTextModule;
};
