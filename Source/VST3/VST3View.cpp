#include "VST3View.h"

#include <cstdint>
#include <cstring>

#include "VST3Instance.h"

using namespace Vst3;

namespace {

// How often the editor is idled, as vsthost's edit command does.
constexpr TTimerInterval kIdleInterval_ms = 15;

#if defined(_WIN32)
constexpr const char* kPlatformType = kPlatformTypeHWND;
#else
constexpr const char* kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

TVST3View::TVST3View(TVST3Instance& Owner) : FOwner(Owner) { FOwner.AddRef(); }

TVST3View::~TVST3View() {
  Removed();
  FOwner.Release();
}

TResult TVST3View::IsPlatformTypeSupported(TIDString Type) {
  return Type && std::strcmp(Type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

TResult TVST3View::Attached(void* Parent, TIDString Type) {
  if (FAttached || !Parent || IsPlatformTypeSupported(Type) != kResultTrue) return kResultFalse;
  if (!FOwner.Module().Driver().OpenEditor(Parent)) return kResultFalse;
  FAttached = true;
  StartIdle();
  return kResultOk;
}

TResult TVST3View::Removed() {
  if (!FAttached) return kResultFalse;
  StopIdle();
  FAttached = false;
  FOwner.Module().Driver().CloseEditor();
  return kResultOk;
}

TResult TVST3View::GetSize(TViewRect* Size) {
  if (!Size) return kInvalidArgument;
  *Size = TViewRect{0, 0, FOwner.Module().Driver().EditorWidth(), FOwner.Module().Driver().EditorHeight()};
  return kResultOk;
}

// The editor keeps its size: a host that asks for another is told this one.
TResult TVST3View::OnSize(TViewRect* NewSize) { return NewSize ? kResultOk : kInvalidArgument; }

TResult TVST3View::CheckSizeConstraint(TViewRect* Rect) {
  if (!Rect) return kInvalidArgument;
  Rect->Right = Rect->Left + FOwner.Module().Driver().EditorWidth();
  Rect->Bottom = Rect->Top + FOwner.Module().Driver().EditorHeight();
  return kResultTrue;
}

// The frame is the host's, lent for the view's life.
TResult TVST3View::SetFrame(IPlugFrame* Frame) {
  FFrame = Frame;
  return kResultOk;
}

void TVST3View::OnTimer() {
  if (FAttached) FOwner.Module().Driver().IdleEditor();
}

#if defined(_WIN32)
void TVST3View::StartIdle() { FTimer.emplace(FOwner.Module().Driver(), static_cast<unsigned>(kIdleInterval_ms)); }

void TVST3View::StopIdle() { FTimer.reset(); }
#else
// Without a run loop on the frame nothing idles the editor: it shows, but does not follow the parameters.
void TVST3View::StartIdle() {
  void* Found = nullptr;
  if (!FFrame || FFrame->QueryInterface(IRunLoop::Iid.Bytes, &Found) != kResultOk || !Found) return;
  auto* RunLoop = static_cast<IRunLoop*>(Found);
  if (RunLoop->RegisterTimer(this, kIdleInterval_ms) == kResultOk)
    FRunLoop = RunLoop;
  else
    RunLoop->Release();
}

void TVST3View::StopIdle() {
  if (!FRunLoop) return;
  FRunLoop->UnregisterTimer(this);
  FRunLoop->Release();
  FRunLoop = nullptr;
}
#endif
