// An editor form without a window system: it records what the module asks of
// it in a log that outlives it, with the thread each parameter change came on,
// and can be told to fail while embedding or while receiving keys. Like a real
// form it is a component owned by the module, unless told otherwise, so that
// only the module's own cleanup can free it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Core/Component.h"
#include "VST/CustomVSTModule.h"
#include "VST/EditorForm.h"

class TFakeEditorForm final : public TComponent, public TVSTEditorForm {
 public:
  static inline std::vector<std::string> Log;
  static inline int Alive = 0;
  static inline bool ThrowOnEmbed = false;
  static inline bool ThrowOnKey = false;
  static inline bool OwnedByModule = true;
  static inline std::vector<std::thread::id> ParameterThreads;  // the thread of each ParameterChanged

  static void Reset() {
    Log.clear();
    ParameterThreads.clear();
    ThrowOnEmbed = ThrowOnKey = false;
    OwnedByModule = true;
  }
  static TVSTEditorForm* Create(TCustomVSTModule& Owner) { return new TFakeEditorForm(Owner); }
  static constexpr TEditorFormClass Class() { return {&Create, 338, 310}; }

  explicit TFakeEditorForm(TCustomVSTModule& Owner) : TComponent(OwnedByModule ? &Owner : nullptr) {
    ++Alive;
    Log.push_back("create");
  }
  ~TFakeEditorForm() override {
    --Alive;
    Log.push_back("delete");
  }

  void EmbedInParent(void* ParentWindow) override {
    Log.push_back("embed " + std::to_string(reinterpret_cast<std::uintptr_t>(ParentWindow)));
    if (ThrowOnEmbed) throw std::runtime_error("no window");
  }
  int ClientWidth() const override { return 338; }
  int ClientHeight() const override { return 310; }
  void Idle() override { Log.push_back("idle"); }
  void ParameterChanged(int Index) override {
    Log.push_back("parameter " + std::to_string(Index));
    ParameterThreads.push_back(std::this_thread::get_id());
  }
  void SendKeyMessage(TEditorKeyMessage Message, int Key, long Parameter) override {
    static const char* const Names[] = {"keydown", "syskeydown", "keyup", "syskeyup", "char"};
    Log.push_back(std::string(Names[static_cast<int>(Message)]) + " " + std::to_string(Key) + " " +
                  std::to_string(Parameter));
    if (ThrowOnKey) throw std::runtime_error("key failure");
  }
};
