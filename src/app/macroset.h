// The macro set of the current profile: the keyboard macros with their hot
// keys, the recorder, and the autotext entries, kept in the macro file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/autotext.h"
#include "app/hotkeys.h"
#include "app/macrofile.h"
#include "platform/win/types.h"

inline constexpr int kMaxRecordedUnits = 508;

// Strings of the macro set (German numbers; the profile's base is added).
inline constexpr UINT kStrProgramCaption = 7;
inline constexpr UINT kStrMacrosChanged = 20;
inline constexpr UINT kStrRecordingFull = 112;
inline constexpr UINT kStrMacroFailed = 113;
inline constexpr UINT kStrMacroFileUnwritable = 33000;  // "%s": the file
inline constexpr UINT kStrMacroNameRefused = 33001;
inline constexpr UINT kStrAutoTextNameRefused = 33002;

class ct_MacroSet : public ct_MacroHotKeys {
 public:
  enum State { kIdle = 0, kPlaying = 1, kRecording = 2 };

  // The newest set is the one the hot keys and the record hook reach.
  ct_MacroSet();
  virtual ~ct_MacroSet();
  ct_MacroSet(const ct_MacroSet&) = delete;
  ct_MacroSet& operator=(const ct_MacroSet&) = delete;

  // Asks string 20 when anything changed: Yes saves, No keeps the flags;
  // false for Cancel.
  virtual bool AskSave(HWND window, const char* caption);

  bool Run(int n);
  bool RunByHotKey(uint8_t code, uint8_t modifiers) override;
  int FindByName(std::string_view name) const;
  int FindByHotKey(uint8_t code, uint16_t modifiers) const;
  const ct_MacroRecord& GetMacro(int n) const;
  ct_MacroRecord& GetMacro(int n);
  int Count() const { return static_cast<int>(a_Macros.size()); }
  void Append(const ct_MacroRecord& record);
  void Remove(int n);

  // The index of the new macro, 0 when the record hook cannot be set.
  int StartRecording(const ct_MacroRecord& record);
  void StopRecording();
  // The main loop calls it with flag 1 for every message, after
  // TranslateMessage, so that the character a key gives already waits; the
  // dialog and menu filter calls it with flag 0.
  void RecordMessage(const MSG* msg, int flag);
  void AppendRecorded(std::string_view text, int units);

  static const char* KeyName(unsigned code);
  static void ParseHotKey(std::string_view text, uint8_t& code, uint16_t& modifiers);

  // The macro file of the profile code in the program directory.
  void Load();
  // False when the file could not be written (the flags then stay set).
  bool Save();
  std::string FilePath() const;

  ct_AutoTextList& AutoText() { return o_AutoText; }
  int GetState() const { return i_State; }
  bool IsModified() const { return b_Modified; }
  void SetModified(bool modified) { b_Modified = modified; }
  bool IsAltAlone() const { return b_AltAlone; }
  // The frame took the lone Alt (it enters the menu before the key's
  // release reaches the recorder).
  void ClearAltAlone() { b_AltAlone = false; }
  int GetRecordingIndex() const { return i_RecordingIndex; }
  const char* GetProfileCode() const { return ac_ProfileCode; }

 private:
  void AppendKeyToken(uint8_t code);

  std::vector<ct_MacroRecord> a_Macros{};
  ct_AutoTextList o_AutoText{};
  int i_State = kIdle;
  bool b_Modified = false;
  bool b_AltAlone = false;
  bool b_CtrlAlone = false;
  int i_RecordingIndex = 0;
  int i_RecordedUnits = 0;
  char ac_ProfileCode[4] = "";
  ct_MacroSet* p_Previous = nullptr;
};

// The set the program built, null when none.
ct_MacroSet* GetMacroSet();
// Shift, Ctrl or Alt is down.
bool IsModifierDown();
// A string of the program in the profile's interface language.
std::string MacroText(UINT germanId);
