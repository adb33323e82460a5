// Loading the program's resources: strings, menu, dialog and accelerator
// templates, and the files of icons, cursors and bitmaps, by number or by
// name. The resource files under resources/ are compiled into the program
// and parsed on first use. A missing resource is a null or empty answer,
// never an error.
//
// The program is one module: every instance handle finds the same
// resources.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/res_parse.h"
#include "platform/win/res_types.h"
#include "platform/win/user.h"

// Copies string `id` into `buffer` (at most max - 1 bytes and a NUL) and
// returns the bytes copied. A missing string leaves an empty text and
// returns 0, as does a buffer of no room.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int max);

namespace win {

// A number finds the resource of that number; a name finds the resource of
// that name, else the name table's entry for that kind; "#123" is the
// number 123. Null (or an empty file name) when there is none.
const MenuTemplate* FindMenuTemplate(HINSTANCE instance, ResourceId id);
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, ResourceId id);
const AcceleratorTable* FindAcceleratorTable(HINSTANCE instance, ResourceId id);
// File names relative to the program directory.
std::string FindIconFile(HINSTANCE instance, ResourceId id);
std::string FindCursorFile(HINSTANCE instance, ResourceId id);
std::string FindBitmapFile(HINSTANCE instance, ResourceId id);
// The bitmap resource loaded from its file (gdi's LoadBitmap); 0 when the
// resource or its file is missing or unreadable.
HBITMAP LoadBitmapResource(HINSTANCE instance, ResourceId id);
// The string itself; null when missing.
const std::string* FindString(HINSTANCE instance, UINT id);

// The interface-language base of the profile: 0 German, 1000 English, 2000
// French. Callers add it to resource numbers where they need the resource of
// the user's language, and name-table entries marked "+ language" add it
// themselves. The profile layer sits above this one, so it either hands in
// a source that reads the profile's current base, or the program sets a
// fixed value (which drops the source). 0 until either is done.
void SetLanguageBaseSource(std::function<int16_t()> source);
void SetLanguageBase(int16_t base);
int16_t LanguageBase();
// id + the base, in 16 bits as resource numbers are.
UINT WithLanguageBase(UINT id);

// Errors in the compiled-in resource files (empty when they are sound); each
// is also written to standard error once, when the files are first parsed.
const std::vector<ResourceError>& ProgramResourceErrors();

// Tests: serve `set` instead of the compiled-in resources, and back.
void UseResourcesForTest(ResourceSet set);
void UseProgramResources();

}  // namespace win
