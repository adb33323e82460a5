/*
 * Passes the shell's macro calls on to the set that GetMacroSet returns at that moment, keeping no
 * pointer to it between calls. The only state held here is the instance handle, which
 * SetMainWindow needs to load the accelerators, so SetInstance has to be called first.
 */
#include "app/macro_calls.h"

#include "app/macroplayer.h"
#include "app/macroset.h"
#include "platform/win/accel_table.h"

namespace app {

namespace {

class ct_ProgramMacroCalls : public MacroCalls {
 public:
  void SetInstance(HINSTANCE instance) override {
    h_Instance = instance;
    SetMacroInstance(instance);
  }
  // A played macro reaches the frame's keys as typed ones do.
  void SetMainWindow(HWND window) override {
    SetMacroMainWindow(window, window != 0 ? LoadAccelerators(h_Instance, "Corvane") : 0);
  }
  void Load() override {
    if (ct_MacroSet* set = ::GetMacroSet()) set->Load();
  }
  int AskSave(HWND window, const char* caption) override {
    ct_MacroSet* set = ::GetMacroSet();
    // Without a set there is nothing to save, so the answer is 1, the same as when the set's own
    // AskSave agrees.
    return set == nullptr || set->AskSave(window, caption) ? 1 : 0;
  }
  void RecordMessage(const MSG* msg, int flag) override {
    if (ct_MacroSet* set = ::GetMacroSet()) set->RecordMessage(msg, flag);
  }
  bool IsRecording() const override {
    const ct_MacroSet* set = ::GetMacroSet();
    return set != nullptr && set->GetState() == ct_MacroSet::kRecording;
  }
  uint16_t Count() const override {
    const ct_MacroSet* set = ::GetMacroSet();
    return set != nullptr ? static_cast<uint16_t>(set->Count()) : 0;
  }
  // Reading the flag also clears it, so one lone Alt is reported once.
  bool TakeAltPending() override {
    ct_MacroSet* set = ::GetMacroSet();
    if (set == nullptr || !set->IsAltAlone()) return false;
    set->ClearAltAlone();
    return true;
  }
  void AppendRecorded(const char* text, int units) override {
    if (ct_MacroSet* set = ::GetMacroSet()) set->AppendRecorded(text != nullptr ? text : "", units);
  }
  const char* ProfileCode() const override {
    const ct_MacroSet* set = ::GetMacroSet();
    return set != nullptr ? set->GetProfileCode() : "";
  }

 private:
  HINSTANCE h_Instance = 0;
};

}  // namespace

// The object is made at the first call and shared by later ones, which keeps the instance handle.
MacroCalls& ProgramMacroCalls() {
  static ct_ProgramMacroCalls calls;
  return calls;
}

}  // namespace app
