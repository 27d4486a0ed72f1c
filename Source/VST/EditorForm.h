// What the module needs of an editor form: a window it can embed in the host's
// parent window, its size, the idle pump, parameter changes and key
// forwarding, each called on the thread that opened the editor. A plug-in's
// form implements this beside its window kit's form class; the module creates
// it from an editor form class, owns it while it is open and deletes it
// through this interface.
#pragma once

class TCustomVSTModule;

// The key messages a host's key event becomes (plain or system key down, key up, character).
enum class TEditorKeyMessage { KeyDown, SysKeyDown, KeyUp, SysKeyUp, Char };

class TVSTEditorForm {
 public:
  virtual ~TVSTEditorForm() = default;

  // Makes the form a borderless, visible child of ParentWindow at 0, 0 with its own size.
  virtual void EmbedInParent(void* ParentWindow) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // One tick of the host's idle: window events, timers, repaint.
  virtual void Idle() = 0;
  // Parameter Index changed since the last idle tick (whichever thread changed
  // it); the form shows its current value. Called from the idle tick, once per
  // changed parameter, in index order, before Idle. The form shows every value
  // when it is shown; from then on only what changes reaches it here.
  virtual void ParameterChanged(int Index) = 0;
  // Delivers a key message to the focused control, or to the form itself.
  virtual void SendKeyMessage(TEditorKeyMessage Message, int Key, long Parameter) = 0;
};

// A form class: how to create one for a module, and the client size its forms have.
struct TEditorFormClass {
  TVSTEditorForm* (*Create)(TCustomVSTModule& Owner) = nullptr;
  int Width = 0;
  int Height = 0;
  explicit operator bool() const { return Create != nullptr; }
};
