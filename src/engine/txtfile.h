// A text tied to its file: loading it, saving it safely through its autosave
// backup (the name with its last character replaced by '$'), copies, the
// questions before closing and before opening over a newer backup, and the
// bookmarks file (the name with the extension "idx").
#pragma once

#include <cstdint>
#include <string>

#include "engine/txtedit.h"
#include "engine/txtprompt.h"
#include "kelbrin/filename.h"
#include "platform/win/types.h"


namespace engine {

// How Load reads: in large reads with the plain segments taken in one pass
// (ct_TxtEdit::ReadFromFile), or segment by segment (ct_TxtEdit::ReadFrom).
// Both give the same text.
enum class LoadPath : uint8_t { kBulk, kSegmentBySegment };

}  // namespace engine

class ct_TxtFile : public ct_TxtEdit {
 public:
  // name: the text's file; every part of it optional, an invalid one is an
  // internal error. Control mode comes from the file's first byte.
  ct_TxtFile(const char* name, int16_t segmented);
  // Erases the backup when an autosave of this object wrote it.
  ~ct_TxtFile() override;

  // Reads the file into the new text; a failure is shown and leaves the
  // text read-only, so the partial text is never saved over the file.
  void Load(engine::LoadPath path = engine::LoadPath::kBulk);
  // final 1 saves to the file, 0 writes the autosave backup. 1 when done or
  // nothing was to be done, 0 on failure (shown).
  int16_t Save(int16_t final);
  // Writes the whole text to name; takeName makes it the text's name. 1 on
  // success, 0 after the error box.
  int16_t WriteTo(const char* name, int16_t takeName);
  // Asks whether to save a changed text; 0: the caller must not go on.
  int16_t QuerySave(HWND owner, int16_t withBookmarks);
  void LoadBookmarks();
  // 1 when done or nothing was to be done, 0 on a file failure (no box).
  int16_t SaveBookmarks(int16_t onlyIfExists);
  // Offers a backup that is newer than the file (or whose file is missing).
  void CheckBackup(HWND owner);
  // 1 when one of the last 30 segments holds 0x1E.
  int16_t HasCtrlMarks() const;
  // The file name for the file system; the next call overwrites it.
  const char* GetOemName() const;

  std::string GetBackupName() const;
  std::string GetBookmarksName() const;

  uint16_t u_KeepReadOnly = 0;
  uint16_t u_OpenedReadOnly = 0;
  uint16_t u_BackupWritten = 0;
  ct_FileName o_Name{};

 private:
  // The file's content: the control-mode byte, then everything but the
  // final LF, with every marker and tag character.
  void WriteText(ct_TextStream& stream);
  // Writes target through a temporary renamed over it, with the filters
  // opened; the int code of a failure is raised.
  void WriteFile(const std::string& target);
  // The backup name cannot serve: it is the file's own name, or the file
  // or backup of another open text.
  bool BackupNameTaken() const;
  void ShowFileError(int code, const std::string& name) const;
  void ShowNote(engine::FileText which) const;
};
