// The plug-in's editor as a VST 3 view: the module's editor form, 338 × 310,
// opened as a child of the host's window (an X11 window on Linux, an HWND on
// Windows) when the host attaches the view, and closed when it removes it.
// On Linux the host's run loop, found on the plug frame, idles the editor
// from a timer of the host's thread (its X events, its timers, its parameter
// follow-ups); on Windows a timer of the thread's own message loop does. The
// view handles no key and never takes the focus: the keyboard stays the host's.
#pragma once

#include "VST3Object.h"

#if defined(_WIN32)
#include <optional>

#include "VST/EditorIdleTimer.h"
#endif

class TVST3Instance;

class TVST3View final : public TVST3Object<Vst3::IPlugView, Vst3::ITimerHandler> {
 public:
  // Holds a reference to Owner as long as it lives.
  explicit TVST3View(TVST3Instance& Owner);
  ~TVST3View() override;

  Vst3::TResult VST3_CALL IsPlatformTypeSupported(Vst3::TIDString Type) override;
  Vst3::TResult VST3_CALL Attached(void* Parent, Vst3::TIDString Type) override;
  Vst3::TResult VST3_CALL Removed() override;
  Vst3::TResult VST3_CALL OnWheel(float) override { return Vst3::kResultFalse; }
  Vst3::TResult VST3_CALL OnKeyDown(Vst3::TChar16, Vst3::TInt16, Vst3::TInt16) override { return Vst3::kResultFalse; }
  Vst3::TResult VST3_CALL OnKeyUp(Vst3::TChar16, Vst3::TInt16, Vst3::TInt16) override { return Vst3::kResultFalse; }
  Vst3::TResult VST3_CALL GetSize(Vst3::TViewRect* Size) override;
  Vst3::TResult VST3_CALL OnSize(Vst3::TViewRect* NewSize) override;
  Vst3::TResult VST3_CALL OnFocus(Vst3::TBool) override { return Vst3::kResultOk; }
  Vst3::TResult VST3_CALL SetFrame(Vst3::IPlugFrame* Frame) override;
  Vst3::TResult VST3_CALL CanResize() override { return Vst3::kResultFalse; }
  Vst3::TResult VST3_CALL CheckSizeConstraint(Vst3::TViewRect* Rect) override;

  // The idle tick.
  void VST3_CALL OnTimer() override;

 private:
  void StartIdle();
  void StopIdle();

  TVST3Instance& FOwner;
  Vst3::IPlugFrame* FFrame = nullptr;
  bool FAttached = false;
#if defined(_WIN32)
  std::optional<TEditorIdleTimer> FTimer;
#else
  Vst3::IRunLoop* FRunLoop = nullptr;
#endif
};
