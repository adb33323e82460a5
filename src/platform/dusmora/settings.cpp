/*
 * Holds the profile record in memory: its defaults, its copying, and the calls that read and
 * change its fields and lists. The window placements are looked up through the current
 * arrangement, so changing b_Arrangement changes which rectangles those calls reach. The font
 * handle belongs to one record and is not copied; it follows lf_Font only when MakeFont runs.
 * GetSettings gives the record of the run, whose faces ApplyCodePageFaces puts into the language
 * table.
 */
#include "platform/dusmora/settings.h"

#include <algorithm>
#include <cstring>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/record_notices.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace dusmora {

LOGFONT DefaultProfileFont() {
  LOGFONT font;
  // A negative height asks for a character height of 16 rather than a cell height.
  font.lfHeight = -16;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  return font;
}

int16_t UiBaseOfCode(const char* code) {
  if (code != nullptr && SameAsciiName(code, "GER")) return kUiGerman;
  if (code != nullptr && SameAsciiName(code, "FRA")) return kUiFrench;
  return kUiEnglish;
}

const char* UiCodeOfBase(int16_t base) {
  if (base == kUiGerman) return "GER";
  if (base == kUiFrench) return "FRA";
  return "ENG";
}

namespace {

// Clears all four bytes and copies at most three, so a NUL always ends the code: "GERM" becomes
// "GER", and null gives an empty code.
void CopyCode(char (&to)[4], const char* from) {
  std::memset(to, 0, sizeof to);
  if (from != nullptr) std::strncpy(to, from, 3);
}


}  // namespace

}  // namespace dusmora

ct_Settings::ct_Settings() {
  // Every kind shows tags and segment limits, breaks lines and shows its
  // title; the kinds stand side by side until the user places them.
  for (int a = 0; a < dusmora::kArrangements; ++a)
    for (int k = 0; k < dusmora::kWindowKinds; ++k) {
      ab_Arrange[a][k][0] = 2;
      ab_Arrange[a][k][1] = 1;
      ab_Arrange[a][k][2] = 0x21;
      ct_WinPlacement& p = a_Places[a][k];
      // Six kinds fill three columns and two rows: kind 4 gets x = (4 % 3) * 250 = 250 and y = (4
      // / 3) * 250 = 250.
      p.i_X = static_cast<int16_t>((k % 3) * 250);
      p.i_Y = static_cast<int16_t>((k / 3) * 250);
      p.i_W = 250;
      p.i_H = 250;
    }
}

// The font handle is not deleted here: the process-wide record ends after
// the window layer's object tables, and a copy never makes a font of its own.
ct_Settings::~ct_Settings() = default;

ct_Settings::ct_Settings(const ct_Settings& other) { CopyFrom(other); }

// CopyFrom zeroes the handle, so it is saved first and put back. Afterwards lf_Font may describe
// another font than h_Font until MakeFont is called.
ct_Settings& ct_Settings::operator=(const ct_Settings& other) {
  if (this != &other) {
    const HFONT own = h_Font;
    CopyFrom(other);
    h_Font = own;  // a record's font handle stays its own
  }
  return *this;
}

// Copies field by field, so a new field has to be added here too. Left out, it would fall back to
// its default in the copy SaveProfile writes, and keep its old value when LoadProfile resets the
// record by assignment.
void ct_Settings::CopyFrom(const ct_Settings& other) {
  i_UiBase = other.i_UiBase;
  lf_Font = other.lf_Font;
  h_Font = 0;
  cr_Back = other.cr_Back;
  std::memcpy(ac_UiCode, other.ac_UiCode, sizeof ac_UiCode);
  std::memcpy(ac_ProfileCode, other.ac_ProfileCode, sizeof ac_ProfileCode);
  u_Modified = other.u_Modified;
  s_Project = other.s_Project;
  b_Arrangement = other.b_Arrangement;
  std::memcpy(ab_Arrange, other.ab_Arrange, sizeof ab_Arrange);
  for (int a = 0; a < dusmora::kArrangements; ++a)
    for (int k = 0; k < dusmora::kWindowKinds; ++k) a_Places[a][k] = other.a_Places[a][k];
  o_Frame = other.o_Frame;
  a_Recent = other.a_Recent;
  u_ReturnToSegment = other.u_ReturnToSegment;
  u_AutoSave = other.u_AutoSave;
  u_AutoSaveMinutes = other.u_AutoSaveMinutes;
  u_ToolBar = other.u_ToolBar;
  u_StatusBar = other.u_StatusBar;
  u_KeyboardMode = other.u_KeyboardMode;
  u_ClientW = other.u_ClientW;
  u_ClientH = other.u_ClientH;
  b_GlyphBlank = other.b_GlyphBlank;
  b_GlyphLineFeed = other.b_GlyphLineFeed;
  b_GlyphTab = other.b_GlyphTab;
  u_Options = other.u_Options;
  u_LookupAfter313 = other.u_LookupAfter313;
  a_TargetLangs = other.a_TargetLangs;
  a_CodePageFaces = other.a_CodePageFaces;
  o_Colors = other.o_Colors;
}

void ct_Settings::MakeFont() {
  const HFONT old = h_Font;
  // The new handle is stored before the old font is deleted, so h_Font does not name a deleted
  // object in between.
  h_Font = CreateFontIndirect(&lf_Font);
  if (old != 0) DeleteObject(old);
}

// The first matching test wins, so the order is the priority: 0x82 gives the block colour and 0x03
// the tag colour. 0x14 covers two bits, either of which is enough.
COLORREF ct_Settings::GetTextColor(int attribute) const {
  if (attribute & 0x80) return o_Colors.cr_BlockText;
  if (attribute & 0x02) return o_Colors.cr_TagText;
  if (attribute & 0x14) return o_Colors.cr_TermText;
  if (attribute & 0x01) return o_Colors.cr_MarkerText;
  return o_Colors.cr_Text;
}

// The block hides the colour class. Class 0 and unlisted values fall through to the profile's own
// background.
COLORREF ct_Settings::GetBackColor(int attribute, int colourClass) const {
  if (attribute & 0x80) return o_Colors.cr_BlockBack;
  switch (colourClass) {
    case 1: return o_Colors.cr_Untranslated;
    case 2:
    case 4: return o_Colors.cr_Partial;
    case 5: return o_Colors.cr_ActiveBack;
    case 8: return o_Colors.cr_Translated;
    case 16: return o_Colors.cr_Checked;
    case 31: return o_Colors.cr_NoMarker;
    default: return cr_Back;
  }
}

void ct_Settings::SetFramePlacement(const ct_FramePlacement& placement) {
  o_Frame = placement;
  if (o_Frame.u_State < 1 || o_Frame.u_State > 3) o_Frame.u_State = 1;
}

// Only the rectangle changes; the state set by SetFramePlacement stays.
void ct_Settings::SetFrameAttr(int x, int y, int w, int h) {
  o_Frame.i_X = static_cast<int16_t>(x);
  o_Frame.i_Y = static_cast<int16_t>(y);
  o_Frame.i_W = static_cast<int16_t>(w);
  o_Frame.i_H = static_cast<int16_t>(h);
}

void ct_Settings::GetWinPlacement(ct_WinPlacement& placement, int kind) const {
  if (kind < 0 || kind >= dusmora::kWindowKinds) {
    // An unknown kind still fills the result, with the defaults of the struct, so the caller has
    // no old values left in it.
    placement = ct_WinPlacement{};
    return;
  }
  // The field is public, so the remainder keeps the index inside the array: an arrangement of 7
  // would use 2.
  placement = a_Places[b_Arrangement % dusmora::kArrangements][kind];
}

void ct_Settings::SetWinPlacement(int kind, const ct_WinPlacement& placement) {
  if (kind < 0 || kind >= dusmora::kWindowKinds) return;
  a_Places[b_Arrangement % dusmora::kArrangements][kind] = placement;
}

void ct_Settings::AddRecentFile(const char* name) {
  if (name == nullptr || *name == '\0') return;
  // The name is copied before the list changes, so a pointer from GetRecentFile can be passed in.
  ct_RecentFile entry{name, 0};
  for (auto it = a_Recent.begin(); it != a_Recent.end(); ++it)
    if (it->s_Name == name) {
      entry = *it;
      // Erasing invalidates the iterator, so the loop has to end here.
      a_Recent.erase(it);
      break;
    }
  a_Recent.insert(a_Recent.begin(), entry);
  if (a_Recent.size() > dusmora::kMaxRecentFiles) a_Recent.resize(dusmora::kMaxRecentFiles);
}

// The pointer belongs to the list entry and holds only until the list changes.
const char* ct_Settings::GetRecentFile(int index) const {
  if (index < 0 || index >= static_cast<int>(a_Recent.size())) return nullptr;
  return a_Recent[index].s_Name.c_str();
}

std::string ct_Settings::GetRecentName(int index) const {
  const char* full = GetRecentFile(index);
  if (full == nullptr) return {};
  // Only '/' separates: "/a/b.txt" gives "b.txt", and a name without a slash is returned whole.
  const char* slash = std::strrchr(full, '/');
  return slash != nullptr ? slash + 1 : full;
}

uint16_t ct_Settings::GetLastSegment(int index) const {
  if (index < 0 || index >= static_cast<int>(a_Recent.size())) return 0;
  return a_Recent[index].u_LastSegment;
}

void ct_Settings::SetLastSegment(const char* fileName, uint16_t segment) {
  if (fileName == nullptr) return;
  for (ct_RecentFile& r : a_Recent)
    if (r.s_Name == fileName) r.u_LastSegment = segment;
}

const char* ct_Settings::GetTargetLang(const char* sourceCode) const {
  if (sourceCode == nullptr) return nullptr;
  for (const ct_TargetLang& t : a_TargetLangs)
    if (dusmora::SameAsciiName(t.ac_Source, sourceCode)) return t.ac_Target;
  return nullptr;
}

// A known source gets the new target, or is dropped when the target is empty. The limit of 32
// applies only to a new source, so a full list can still be changed.
void ct_Settings::SetTargetLang(const char* sourceCode, const char* targetCode) {
  if (sourceCode == nullptr || *sourceCode == '\0') return;
  for (auto it = a_TargetLangs.begin(); it != a_TargetLangs.end(); ++it)
    if (dusmora::SameAsciiName(it->ac_Source, sourceCode)) {
      if (targetCode == nullptr || *targetCode == '\0')
        a_TargetLangs.erase(it);
      else
        dusmora::CopyCode(it->ac_Target, targetCode);
      return;
    }
  if (targetCode == nullptr || *targetCode == '\0' || a_TargetLangs.size() >= dusmora::kMaxTargetLanguages) return;
  ct_TargetLang entry;
  dusmora::CopyCode(entry.ac_Source, sourceCode);
  dusmora::CopyCode(entry.ac_Target, targetCode);
  a_TargetLangs.push_back(entry);
}

void ct_Settings::SetProjectName(const char* name) {
  s_Project = name != nullptr ? name : "";
  if (s_Project.size() > dusmora::kMaxProjectName) s_Project.resize(dusmora::kMaxProjectName);
  // No other setter in this class raises the flag; without it CanClose does not ask about a
  // change.
  u_Modified = 1;
}

void ct_Settings::SetUiLanguage(const char* code) {
  i_UiBase = dusmora::UiBaseOfCode(code);
  // The code is derived back from the base, so the two agree: an unknown code is stored as "ENG".
  dusmora::CopyCode(ac_UiCode, dusmora::UiCodeOfBase(i_UiBase));
}

std::string ct_Settings::GetCodePageFace(uint16_t codePage) const {
  for (const ct_CodePageFace& f : a_CodePageFaces)
    if (f.u_CodePage == codePage) return f.s_Face;
  return {};
}

void ct_Settings::SetCodePageFace(uint16_t codePage, const std::string& face) {
  for (auto it = a_CodePageFaces.begin(); it != a_CodePageFaces.end(); ++it)
    if (it->u_CodePage == codePage) {
      if (face.empty())
        a_CodePageFaces.erase(it);
      else
        it->s_Face = face;
      return;
    }
  if (!face.empty() && face.size() < LF_FACESIZE) a_CodePageFaces.push_back({codePage, face});
}

// Each record is cleared first, so a code page without a chosen face loses the one an earlier
// profile gave it. The copy stops one byte short of the array to keep the NUL.
void ct_Settings::ApplyCodePageFaces() const {
  for (ct_LangRecord& r : GetLangTable().records) {
    const std::string face = GetCodePageFace(r.u_CodePage);
    std::memset(r.ac_Face, 0, sizeof r.ac_Face);
    std::memcpy(r.ac_Face, face.c_str(), std::min(face.size(), sizeof r.ac_Face - 1));
  }
}

std::string ct_Settings::GetFileName() const {
  // Nothing is put between the two parts, so the program path has to end with its own separator.
  return std::string(GetPaths().GetProgramPath()) + "profile." + ac_ProfileCode;
}

ct_Settings& GetSettings() {
  // Built on the first call. LoadProfile compares addresses with this object to tell the run's
  // record from others.
  static ct_Settings settings;
  return settings;
}
