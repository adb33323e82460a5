// The profile's file: the field list, reading with defaults, writing.
#include <cstring>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/record_notices.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace {

constexpr int64_t kI16Min = -32768;
constexpr int64_t kI16Max = 32767;
constexpr int64_t kU16Max = 65535;

// Sections written by the lists, which the field list does not name.
constexpr const char* kRecentSection = "Recent";
constexpr const char* kTargetSection = "TargetLanguages";
constexpr const char* kFacesSection = "CodePageFonts";

// Key("File", 3) gives "File3".
std::string Key(const char* stem, int n) { return stem + std::to_string(n); }

}  // namespace

// One list serves reading, writing and naming, so the file cannot drift from the record. The
// section and key strings are the file format: after a rename, values saved under the old key are
// no longer found. Fields are passed by reference and some are rebuilt after the visit, so even a
// writing pass assigns to the record.
template <class V>
void ct_Settings::VisitFields(V& v) {
  v.Code("Profile", "Language", ac_UiCode, 3, 3);
  // Two to three characters, the same lengths LoadProfile accepts for a profile code.
  v.Code("Profile", "Code", ac_ProfileCode, 2, 3);
  v.Text("Profile", "Project", s_Project, dusmora::kMaxProjectName);
  v.Int("Profile", "Arrangement", b_Arrangement, 0, dusmora::kArrangements - 1);
  v.Int("Profile", "ReturnToSegment", u_ReturnToSegment, 0, 1);
  v.Int("Profile", "AutoSave", u_AutoSave, 0, 1);
  v.Int("Profile", "AutoSaveMinutes", u_AutoSaveMinutes, 1, 999);
  v.Int("Profile", "ToolBar", u_ToolBar, 0, 1);
  v.Int("Profile", "StatusBar", u_StatusBar, 0, 1);
  v.Int("Profile", "KeyboardMode", u_KeyboardMode, 0, 2);
  v.Int("Profile", "ClientWidth", u_ClientW, 0, kU16Max);
  v.Int("Profile", "ClientHeight", u_ClientH, 0, kU16Max);
  v.Int("Profile", "Options", u_Options, 0, kU16Max);
  v.Int("Profile", "LookupAfterTranslated", u_LookupAfter313, 0, 1);

  v.Int("Display", "GlyphBlank", b_GlyphBlank, 1, 255);
  v.Int("Display", "GlyphLineFeed", b_GlyphLineFeed, 1, 255);
  v.Int("Display", "GlyphTab", b_GlyphTab, 1, 255);

  v.Color("Colors", "Background", cr_Back);
  v.Color("Colors", "Text", o_Colors.cr_Text);
  v.Color("Colors", "Tag", o_Colors.cr_TagText);
  v.Color("Colors", "Term", o_Colors.cr_TermText);
  v.Color("Colors", "Marker", o_Colors.cr_MarkerText);
  v.Color("Colors", "BlockText", o_Colors.cr_BlockText);
  v.Color("Colors", "BlockBack", o_Colors.cr_BlockBack);
  v.Color("Colors", "ActiveSegment", o_Colors.cr_ActiveBack);
  v.Color("Colors", "Untranslated", o_Colors.cr_Untranslated);
  v.Color("Colors", "Partial", o_Colors.cr_Partial);
  v.Color("Colors", "Translated", o_Colors.cr_Translated);
  v.Color("Colors", "Checked", o_Colors.cr_Checked);
  v.Color("Colors", "NoMarker", o_Colors.cr_NoMarker);

  // The face is a fixed array, so it travels through a string and is copied back after the visit.
  // The array is cleared first, so a shorter name keeps no tail of the old one. The copy relies on
  // the visitor holding the text to LF_FACESIZE - 1, which leaves room for the NUL.
  std::string face = lf_Font.lfFaceName;
  v.Text("Font", "Face", face, LF_FACESIZE - 1);
  std::memset(lf_Font.lfFaceName, 0, sizeof lf_Font.lfFaceName);
  std::memcpy(lf_Font.lfFaceName, face.c_str(), face.size());
  v.Int("Font", "Height", lf_Font.lfHeight, -500, 500);
  v.Int("Font", "Weight", lf_Font.lfWeight, 0, 1000);
  v.Int("Font", "Italic", lf_Font.lfItalic, 0, 1);
  v.Int("Font", "CharSet", lf_Font.lfCharSet, 0, 255);
  v.Int("Font", "PitchAndFamily", lf_Font.lfPitchAndFamily, 0, 255);

  v.Int("Frame", "State", o_Frame.u_State, 1, 3);
  v.Int("Frame", "X", o_Frame.i_X, kI16Min, kI16Max);
  v.Int("Frame", "Y", o_Frame.i_Y, kI16Min, kI16Max);
  v.Int("Frame", "Width", o_Frame.i_W, 0, kI16Max);
  v.Int("Frame", "Height", o_Frame.i_H, 0, kI16Max);

  for (int a = 0; a < dusmora::kArrangements; ++a) {
    // Sections count from 1 and window kinds from 0: the x position of kind 2 in the first
    // arrangement is "X2" in section "Arrangement1".
    const std::string section = Key("Arrangement", a + 1);
    for (int k = 0; k < dusmora::kWindowKinds; ++k) {
      v.Int(section.c_str(), Key("Tags", k).c_str(), ab_Arrange[a][k][0], 0, 255);
      v.Int(section.c_str(), Key("Limits", k).c_str(), ab_Arrange[a][k][1], 0, 255);
      v.Int(section.c_str(), Key("View", k).c_str(), ab_Arrange[a][k][2], 0, 255);
      ct_WinPlacement& p = a_Places[a][k];
      // The style is stored as its state: 0 normal, 1 minimised, 2 maximised.
      uint16_t state = p.u_Style == WS_MINIMIZE ? 1 : p.u_Style == WS_MAXIMIZE ? 2 : 0;
      v.Int(section.c_str(), Key("State", k).c_str(), state, 0, 2);
      // Rebuilt from the state the visitor may have read. A style that is neither WS_MINIMIZE nor
      // WS_MAXIMIZE exactly becomes 0 here, on a writing pass too.
      p.u_Style = state == 1 ? WS_MINIMIZE : state == 2 ? WS_MAXIMIZE : 0;
      v.Int(section.c_str(), Key("X", k).c_str(), p.i_X, kI16Min, kI16Max);
      v.Int(section.c_str(), Key("Y", k).c_str(), p.i_Y, kI16Min, kI16Max);
      v.Int(section.c_str(), Key("Width", k).c_str(), p.i_W, 0, kI16Max);
      v.Int(section.c_str(), Key("Height", k).c_str(), p.i_H, 0, kI16Max);
    }
  }
}

// The template body stands only in this source, so other sources link to these instances. A new
// kind of visitor needs its own line here.
template void ct_Settings::VisitFields(dusmora::FieldReader&);
template void ct_Settings::VisitFields(dusmora::FieldWriter&);
template void ct_Settings::VisitFields(dusmora::FieldLister&);

// The lists: the recent files and the target languages.
void ct_Settings::ReadFrom(dusmora::FieldReader& reader) {
  VisitFields(reader);
  // The base is not in the file, so it has to be worked out after the visit has read the code:
  // "FRA" gives 2000.
  i_UiBase = dusmora::UiBaseOfCode(ac_UiCode);
  // The lists go through the same checks, one entry at a time.
  a_Recent.clear();
  // All nine numbers are tried and gaps close up: with File1 and File3 alone, File3 becomes entry
  // 1. An entry without a name is dropped together with its segment.
  for (int n = 1; n <= dusmora::kMaxRecentFiles; ++n) {
    ct_RecentFile entry;
    reader.Text(kRecentSection, Key("File", n).c_str(), entry.s_Name, 4096);
    reader.Int(kRecentSection, Key("Segment", n).c_str(), entry.u_LastSegment, 0, kU16Max);
    if (!entry.s_Name.empty()) a_Recent.push_back(entry);
  }
}

namespace {

// The keys here are the source codes themselves, so the section is walked entry by entry rather
// than asked for known names. A refused entry is noted in bad with its line and the rest are still
// read. Once 32 pairs are held, every further entry is refused, even one for a source already in
// the list.
void ReadTargets(const dusmora::RecordFile& file, ct_Settings& s, std::vector<std::string>& bad) {
  s.a_TargetLangs.clear();
  const dusmora::RecordSection* section = file.FindSection(kTargetSection);
  if (section == nullptr) return;
  // Exactly three ASCII letters, so SetTargetLang stores the code without cutting it.
  auto isCode = [](const std::string& c) {
    if (c.size() != 3) return false;
    for (char ch : c)
      if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) return false;
    return true;
  };
  for (const dusmora::RecordEntry& e : section->entries) {
    if (!isCode(e.key) || !isCode(e.value) || s.a_TargetLangs.size() >= dusmora::kMaxTargetLanguages) {
      bad.push_back(e.key + " (line " + std::to_string(e.line) + ")");
      continue;
    }
    // When a source appears twice, the later line replaces the earlier target.
    s.SetTargetLang(e.key.c_str(), e.value.c_str());
  }
}

void ReadFaces(const dusmora::RecordFile& file, ct_Settings& s, std::vector<std::string>& bad) {
  s.a_CodePageFaces.clear();
  const dusmora::RecordSection* section = file.FindSection(kFacesSection);
  if (section == nullptr) return;
  for (const dusmora::RecordEntry& e : section->entries) {
    int64_t codePage = 0;
    // The range makes the cast to 16 bits lossless. An empty face is refused because
    // SetCodePageFace would take it as a request to drop the entry, and a face must leave room for
    // its NUL in the font record.
    if (!dusmora::ParseNumber(e.key, 1, 65535, codePage) || e.value.empty() || e.value.size() >= LF_FACESIZE) {
      bad.push_back(e.key + " (line " + std::to_string(e.line) + ")");
      continue;
    }
    s.SetCodePageFace(static_cast<uint16_t>(codePage), e.value);
  }
}

}  // namespace

// Resets the record to its defaults, then lays the file over them. A file with some bad values
// still keeps what could be read, but the result is 0 and the user gets the list of keys.
int ct_Settings::LoadProfile(const char* code) {
  GetPaths().InstallDefaults();
  // Assignment keeps the old handle but replaces lf_Font, so a record that had a font makes it
  // anew on the way out. One that had none stays without.
  const bool hadFont = h_Font != 0;
  // Copied before the reset, because code may point at this record's own ac_ProfileCode, which the
  // reset overwrites.
  const std::string asked = code != nullptr ? code : "";
  *this = ct_Settings();
  // After the reset this is the English base, used for the notices given before the file's own
  // language is known.
  const int base = i_UiBase;
  // Two or three ASCII letters or digits: "a" and "std1" are refused, and so is a path separator,
  // which would lead the file name out of the directory.
  bool valid = asked.size() >= 2 && asked.size() <= 3;
  for (char c : asked) valid = valid && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  if (!valid) {
    // Not a name a profile file can have: the default profile stands in.
    dusmora::TellRecordNotice(dusmora::RecordMissingText(dusmora::RecordKind::kProfile, "profile." + asked, base));
    if (hadFont) MakeFont();
    return 0;
  }
  // Set before the file is looked for, so when it is missing a later SaveProfile still writes
  // under the code asked for.
  std::memset(ac_ProfileCode, 0, sizeof ac_ProfileCode);
  std::memcpy(ac_ProfileCode, asked.c_str(), asked.size());
  const std::string name =
      dusmora::FindFileNoCase(GetPaths().GetProgramPath(), std::string("profile.") + ac_ProfileCode);
  std::string bytes;
  const dusmora::ReadStatus status = dusmora::ReadWholeFile(name, bytes);
  int result = 0;
  if (status == dusmora::ReadStatus::kMissing) {
    dusmora::TellRecordNotice(dusmora::RecordMissingText(dusmora::RecordKind::kProfile, name, base));
  } else if (status != dusmora::ReadStatus::kRead) {
    dusmora::TellRecordNotice(dusmora::RecordDamagedText(
        dusmora::RecordKind::kProfile, name, status == dusmora::ReadStatus::kTooLarge ? "too large" : "unreadable", 0,
        base));
  } else {
    const dusmora::RecordFile file = dusmora::RecordFile::Parse(bytes);
    // Checked before any field is read, so a damaged file leaves the defaults whole instead of
    // half replaced.
    if (file.Damaged()) {
      dusmora::TellRecordNotice(
          dusmora::RecordDamagedText(dusmora::RecordKind::kProfile, name, file.Error(), file.ErrorLine(), base));
    } else {
      dusmora::FieldReader reader(file);
      ReadFrom(reader);
      ReadTargets(file, *this, reader.bad);
      ReadFaces(file, *this, reader.bad);
      // The code in the file does not rename the profile: the file's name does.
      std::memset(ac_ProfileCode, 0, sizeof ac_ProfileCode);
      std::memcpy(ac_ProfileCode, asked.c_str(), asked.size());
      if (reader.bad.empty()) {
        result = 1;
      } else {
        std::string keys;
        for (const std::string& k : reader.bad) keys += (keys.empty() ? "" : ", ") + k;
        // By now the file's language has been read, so this notice uses i_UiBase and not the
        // earlier base.
        dusmora::TellRecordNotice(dusmora::RecordBadValuesText(dusmora::RecordKind::kProfile, name, keys, i_UiBase));
      }
    }
  }
  u_Modified = 0;
  // The language table belongs to the run, so only the run's profile sets it.
  if (this == &GetSettings()) ApplyCodePageFaces();
  // Has to come after the last change to lf_Font, or the handle would show the defaults.
  if (hadFont) MakeFont();
  return result;
}

// Starts from the file as it is on disk, replaces this record's values in it and writes the whole
// back. On failure the modified flag is left alone, so CanClose asks again.
int ct_Settings::SaveProfile() {
  const std::string name =
      dusmora::FindFileNoCase(GetPaths().GetProgramPath(), std::string("profile.") + ac_ProfileCode);
  // Sections of others (the print settings, for one) stay as they are.
  dusmora::RecordFile file;
  std::string bytes;
  if (dusmora::ReadWholeFile(name, bytes) == dusmora::ReadStatus::kRead) {
    file = dusmora::RecordFile::Parse(bytes);
    // Nothing is taken over from a damaged file; the save starts from an empty record.
    if (file.Damaged()) file = dusmora::RecordFile();
  }
  // The lists are removed before they are written again. Otherwise, when the recent files shrink
  // from five to four, the old File5 would come back at the next load.
  file.RemoveSection(kRecentSection);
  file.RemoveSection(kTargetSection);
  file.RemoveSection(kFacesSection);
  dusmora::FieldWriter writer(file);
  // The visitor takes the fields by reference and VisitFields rebuilds some of them, so the
  // writing pass works on a copy. The copy has no font handle, so the record's own font is not
  // touched.
  ct_Settings copy(*this);
  copy.VisitFields(writer);
  for (std::size_t n = 0; n < a_Recent.size(); ++n) {
    // Numbered from 1, as ReadFrom looks for them: entry 0, the newest, is File1.
    writer.Text(kRecentSection, Key("File", static_cast<int>(n + 1)).c_str(), copy.a_Recent[n].s_Name, 0);
    writer.Int(kRecentSection, Key("Segment", static_cast<int>(n + 1)).c_str(), copy.a_Recent[n].u_LastSegment, 0, 0);
  }
  for (ct_TargetLang& t : copy.a_TargetLangs) {
    std::string target = t.ac_Target;
    writer.Text(kTargetSection, t.ac_Source, target, 0);
  }
  for (ct_CodePageFace& f : copy.a_CodePageFaces)
    writer.Text(kFacesSection, std::to_string(f.u_CodePage).c_str(), f.s_Face, 0);
  // When a field could not be written, the file on disk is not touched at all.
  if (writer.failed || !dusmora::WriteFileSafely(name, file.Text())) {
    GetErrorBox().FileError(4, name.c_str(), 0);
    return 0;
  }
  u_Modified = 0;
  return 1;
}

BOOL ct_Settings::CanClose(HWND window, const char* caption) {
  if (u_Modified == 0) return TRUE;
  const std::string question = dusmora::ProfileSaveQuestion(i_UiBase);
  switch (MessageBox(window, question.c_str(), caption != nullptr ? caption : "", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // A failed save keeps the program running, so the changes are not lost with it.
    case IDYES: return SaveProfile() != 0 ? TRUE : FALSE;
    // Clearing the flag drops the question as well: a second call closes without asking again.
    case IDNO: u_Modified = 0; return TRUE;
    // Cancel lands here, and so does a message box that could not be shown.
    default: return FALSE;
  }
}
