// The one place where the CLAP binding reaches the plug-in's module: every
// call into it, and every fact about its parameters, passes here, in CLAP's
// terms (parameter indices, real values as doubles, frames, bytes, a parent
// window). Each operation is the one a VST 2.4 host's call runs:
//  - Activate and Deactivate: effSetSampleRate, effSetBlockSize, then
//    effMainsChanged's resume; effMainsChanged's suspend;
//  - SetParameter: the module's real-value store (its handlers, its lock,
//    the editor's follow-up), as a host's setParameter stores the value it
//    maps; a value that is no finite number is refused, one outside the
//    range held within it;
//  - Process: the replacing process call of the record's entry, under the
//    denormal guard, for one piece of a block;
//  - the editor: effEditGetRect, effEditOpen, effEditIdle, effEditClose.
// The module announces an edit of its editor to its host (amAutomate); here
// that announcement reaches the listener.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TOmbrelDataModule;

// What a parameter's real value is to a host beyond its range.
enum class TClapParamKind {
  Plain,        // a value in its range
  Enumeration,  // an integer, each value with a text of its own
  Bypass,       // the host's bypass: 1 bypasses, 0 processes (CLAP's own polarity)
};

struct TClapParamDescription {
  std::string Name;
  std::string Group;  // the category; empty for none
  double Min, Max, Default;
  TClapParamKind Kind;
};

// What the editor did, announced on the editor's thread.
enum class TClapEdit {
  Value,  // the parameter has a new value the host should record
  // Gesture begin and end of a drag, once the editor announces them (amBeginEdit, amEndEdit).
  GestureBegin,
  GestureEnd,
};

class TClapEditListener {
 public:
  virtual void Edited(TClapEdit Edit, int Index) = 0;

 protected:
  ~TClapEditListener() = default;
};

class TClapModule {
 public:
  // Builds and opens the module as a VST 2.4 host's entry call and effOpen do; raises on failure.
  explicit TClapModule(TClapEditListener& Listener);
  ~TClapModule();
  TClapModule(const TClapModule&) = delete;
  TClapModule& operator=(const TClapModule&) = delete;

  void Activate(double SampleRate, std::uint32_t MaxFrames);
  void Deactivate();
  // The detector starts afresh, as after a suspend and resume.
  void Reset();

  int ParameterCount() const;
  TClapParamDescription Parameter(int Index) const;
  double ParameterValue(int Index) const;
  void SetParameter(int Index, double Value);
  // The display text and the unit of Value, whatever the current value is.
  std::string ValueText(int Index, double Value);

  void Process(float** Inputs, float** Outputs, std::uint32_t Frames);
  void Process(double** Inputs, double** Outputs, std::uint32_t Frames);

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
  // A second module that only formats values: its display handlers read the value it holds.
  TOpened FTextModule;
  TClapEditListener& FListener;
};
