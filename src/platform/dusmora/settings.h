// The profile record: everything the program keeps per user profile, as
// typed fields, kept in the file "profile." + code of the program
// directory. One record for the whole run (GetSettings).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/types.h"

namespace dusmora {
// Interface-language bases: string ids are base + number.
inline constexpr int16_t kUiGerman = 0;
inline constexpr int16_t kUiEnglish = 1000;
inline constexpr int16_t kUiFrench = 2000;

inline constexpr int kArrangements = 5;
inline constexpr int kWindowKinds = 6;
inline constexpr int kMaxRecentFiles = 9;
inline constexpr int kMaxTargetLanguages = 32;
inline constexpr std::size_t kMaxProjectName = 64;

LOGFONT DefaultProfileFont();

// The interface language of a code ("GER", "ENG", "FRA") and back; an
// unknown code gives English.
int16_t UiBaseOfCode(const char* code);
const char* UiCodeOfBase(int16_t base);

class FieldReader;
}  // namespace dusmora

// A text window's place: style 0, WS_MINIMIZE or WS_MAXIMIZE, then the
// rectangle in the client of the frame.
struct ct_WinPlacement {
  uint32_t u_Style = 0;
  int16_t i_X = 0;
  int16_t i_Y = 0;
  int16_t i_W = 400;
  int16_t i_H = 300;
};

// The frame's place: state 1 normal, 2 minimised, 3 maximised.
struct ct_FramePlacement {
  uint16_t u_State = 1;
  int16_t i_X = 20;
  int16_t i_Y = 20;
  int16_t i_W = 760;
  int16_t i_H = 560;
};

struct ct_RecentFile {
  std::string s_Name{};       // the full name
  uint16_t u_LastSegment = 0;  // where the pair was left
};

struct ct_TargetLang {
  char ac_Source[4] = {};
  char ac_Target[4] = {};
};

// A font face chosen for the languages of one code page.
struct ct_CodePageFace {
  uint16_t u_CodePage = 0;
  std::string s_Face{};
};

// The colours of the text windows, by attribute and colour class.
struct ct_ColorScheme {
  COLORREF cr_Text = RGB(0, 0, 0);
  COLORREF cr_TagText = RGB(128, 0, 128);
  COLORREF cr_TermText = RGB(0, 0, 192);
  COLORREF cr_MarkerText = RGB(128, 128, 128);
  COLORREF cr_BlockText = RGB(255, 255, 255);
  COLORREF cr_BlockBack = RGB(0, 0, 128);
  COLORREF cr_ActiveBack = RGB(255, 255, 208);
  COLORREF cr_Untranslated = RGB(255, 232, 232);  // class 1
  COLORREF cr_Partial = RGB(255, 248, 208);       // classes 2 and 4
  COLORREF cr_Translated = RGB(232, 255, 232);    // class 8
  COLORREF cr_Checked = RGB(216, 240, 255);       // class 16
  COLORREF cr_NoMarker = RGB(240, 240, 240);      // class 31
};

class ct_Settings {
 public:
  ct_Settings();
  virtual ~ct_Settings();
  ct_Settings(const ct_Settings& other);
  ct_Settings& operator=(const ct_Settings& other);

  // ---- what the text engine reads ----
  int16_t i_UiBase = dusmora::kUiEnglish;
  LOGFONT lf_Font = dusmora::DefaultProfileFont();
  HFONT h_Font = 0;  // made from lf_Font by MakeFont; owned by the record
  COLORREF cr_Back = RGB(255, 255, 255);

  // ---- the profile ----
  char ac_UiCode[4] = "ENG";     // interface language: GER, ENG, FRA
  char ac_ProfileCode[4] = "std";
  uint16_t u_Modified = 0;
  std::string s_Project{};       // the current project's name
  uint8_t b_Arrangement = 0;     // the current one, 0..4
  // Per arrangement and window kind: tag byte, segment-limit byte, view flags.
  uint8_t ab_Arrange[dusmora::kArrangements][dusmora::kWindowKinds][3] = {};
  ct_WinPlacement a_Places[dusmora::kArrangements][dusmora::kWindowKinds]{};
  ct_FramePlacement o_Frame{};
  std::vector<ct_RecentFile> a_Recent{};  // entry 0 the newest, at most 9
  uint16_t u_ReturnToSegment = 0;
  uint16_t u_AutoSave = 0;
  uint16_t u_AutoSaveMinutes = 10;
  uint16_t u_ToolBar = 1;
  uint16_t u_StatusBar = 1;
  uint16_t u_KeyboardMode = 0;  // 0, 1, 2
  uint16_t u_ClientW = 0;       // the frame's client size, kept by the layout
  uint16_t u_ClientH = 0;
  uint8_t b_GlyphBlank = ' ';
  uint8_t b_GlyphLineFeed = 0xB6;
  uint8_t b_GlyphTab = 0xBB;
  uint16_t u_Options = 0;          // 2: mark terms before a compare; 8: network hits in state 8/16 only
  uint16_t u_LookupAfter313 = 0;   // look up the next segment after "segment translated"
  std::vector<ct_TargetLang> a_TargetLangs{};  // source code -> target code
  std::vector<ct_CodePageFace> a_CodePageFaces{};  // faces of the language table's code pages
  ct_ColorScheme o_Colors{};

  // ---- calls ----
  // h_Font := a font made from lf_Font; the previous one is deleted.
  void MakeFont();
  // Reads "profile." + code from the program directory (shipped defaults
  // are copied there first). A missing or damaged file leaves the defaults
  // and tells the user. 1 when the file was read whole.
  int LoadProfile(const char* code);
  // Writes the profile file; clears the modified flag. 0 when it failed
  // (the user is told; the last good file stays).
  int SaveProfile();
  // The profile file's full name.
  std::string GetFileName() const;
  // At exit: when modified, asks whether to save (Yes saves, No drops the
  // changes, Cancel keeps the program running: FALSE).
  virtual BOOL CanClose(HWND window, const char* caption);

  // Colours of the text windows: attribute bits 0..0x7F, 0x80 the block;
  // class 0, the state classes 1, 2, 4, 8, 16, 31, and 5 (active segment).
  COLORREF GetTextColor(int attribute) const;
  COLORREF GetBackColor(int attribute, int colourClass) const;

  void GetFramePlacement(ct_FramePlacement& placement) const { placement = o_Frame; }
  void SetFramePlacement(const ct_FramePlacement& placement);
  // Takes x, y, width and height of the frame's window attributes.
  void SetFrameAttr(int x, int y, int w, int h);
  template <class Attr>
  void SetFrameAttr(const Attr& attr) {
    SetFrameAttr(attr.X, attr.Y, attr.W, attr.H);
  }

  // The placement of a window kind (0..5) in the current arrangement.
  void GetWinPlacement(ct_WinPlacement& placement, int kind) const;
  void SetWinPlacement(int kind, const ct_WinPlacement& placement);

  // Recent files: AddRecentFile puts the name at the head (a name already in
  // the list moves there with its last segment).
  void AddRecentFile(const char* name);
  uint16_t GetRecentCount() const { return static_cast<uint16_t>(a_Recent.size()); }
  const char* GetRecentFile(int index) const;  // full name, null past the end
  std::string GetRecentName(int index) const;  // its name part
  uint16_t GetLastSegment(int index) const;
  void SetLastSegment(const char* fileName, uint16_t segment);

  // The profile's target language for a source language (4 bytes with the
  // NUL), or null.
  const char* GetTargetLang(const char* sourceCode) const;
  void SetTargetLang(const char* sourceCode, const char* targetCode);
  void SetProjectName(const char* name);
  // Sets the interface language by code; the base follows.
  void SetUiLanguage(const char* code);
  // The face chosen for a code page ("" none); an empty face drops it.
  std::string GetCodePageFace(uint16_t codePage) const;
  void SetCodePageFace(uint16_t codePage, const std::string& face);
  // Gives the language table the faces of this profile.
  void ApplyCodePageFaces() const;

  // The field list, in file order (reading, writing and naming).
  template <class V>
  void VisitFields(V& v);

 private:
  void ReadFrom(dusmora::FieldReader& reader);
  void CopyFrom(const ct_Settings& other);
};

ct_Settings& GetSettings();
