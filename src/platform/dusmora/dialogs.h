// The library's own dialogs: the profile (pages 'L' language and display,
// 'A' network and compare, 'H' general), the project, the code pages and
// the program information. Their templates are resources of the numbers
// below plus the interface-language base. Changes made in them reach the
// windows as the notifications of the registry (notices.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/dialog.h"

namespace dusmora {
inline constexpr WORD kProfilePageL = 30000;
inline constexpr WORD kProfilePageA = 30010;
inline constexpr WORD kProfilePageH = 30020;
inline constexpr WORD kProjectDialog = 30100;
inline constexpr WORD kCharsetDialog = 30200;
inline constexpr WORD kProgramInfoDialog = 30250;
// Texts of the dialogs' refusals (string numbers, plus the base).
inline constexpr UINT kStrMinutes = 30000;
inline constexpr UINT kStrFontSize = 30001;
inline constexpr UINT kStrGlyph = 30002;
inline constexpr UINT kStrProjectName = 30003;
inline constexpr UINT kStrLanguageCode = 30004;
inline constexpr UINT kStrProfileCaption = 30005;
inline constexpr UINT kStrProjectCaption = 30006;
inline constexpr UINT kStrFontName = 30007;
inline constexpr UINT kStrCodePagesCaption = 30008;
inline constexpr UINT kStrOwnColour = 30009;
inline constexpr UINT kStrColourNames = 30020;  // sixteen names
// The page buttons every profile page carries.
inline constexpr int kPageButtonL = 201;
inline constexpr int kPageButtonA = 202;
inline constexpr int kPageButtonH = 203;
inline constexpr std::size_t kProjectNameRoom = 10;  // 9 characters and the NUL

// The resource number of a dialog in the profile's interface language.
WORD DialogIdFor(WORD germanId);
// A string of the library's in the profile's interface language.
std::string LibraryText(UINT germanId);
}  // namespace dusmora

// The tabbed profile dialog. Its pages work on a copy of the profile; OK
// takes the copy into the profile and tells the windows what changed;
// Cancel leaves the profile as it was.
class ct_ProfileDialog {
 public:
  ct_ProfileDialog(TWindowsObject* parent, char page) : p_Parent(parent), c_Page(page), o_Work(GetSettings()) {}
  virtual ~ct_ProfileDialog() = default;
  // Shows the pages until OK or Cancel; IDOK or IDCANCEL (-1 when a page
  // could not be made).
  virtual int Run();
  char GetPage() const { return c_Page; }
  ct_Settings& Work() { return o_Work; }

 private:
  void Apply();
  TWindowsObject* p_Parent = nullptr;
  char c_Page = 'L';
  ct_Settings o_Work;
};

// Null for a page letter other than 'L', 'A' and 'H'. The caller runs the
// dialog (Run) and deletes it.
ct_ProfileDialog* NewProfileDialog(HINSTANCE instance, TWindowsObject* parent, uint32_t flags, char page);

// The project dialog: picks a project by name (the buffer's room is 9
// characters and the NUL) and edits its record; OK writes the record and
// the name into the buffer. The caller runs it modally (ExecDialog).
TDialog* NewProjectDialog(TWindowsObject* parent, char* nameBuffer);
// The code pages of the language table and the font of each.
TDialog* NewCharsetDialog(TWindowsObject* parent);
// The program's own path, its directories and record files.
TDialog* NewProgramInfoDialog(TWindowsObject* parent, const char* programPath);
