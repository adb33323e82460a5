// A text and its files: safe saving through the backup, the questions
// around it, the bookmarks file, and the names of a text's files.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <string>

#include "engine/txtformat.h"
#include "internal_error.h"
#include "platform/dusmora/errorbox.h"
#include "txtfile_helpers.h"

namespace {

using txttest::FileExists;
using txttest::ReadBytes;
using txttest::ScratchDir;
using txttest::ScriptedPrompt;
using txttest::WriteBytes;

const std::string kGuide = ReadBytes(txttest::FixturePath("pair/GUIDE.DEU"));
// GUIDE.DEU with "Neu " in front of "See chapter 7."
const std::string kGuideEdited = [] {
  std::string s = kGuide;
  s.insert(s.find("See chapter"), "Neu ");
  return s;
}();

mode_t ModeOf(const std::string& path) {
  struct stat st = {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Loads dir/TEXT.DEU holding the guide, written an hour ago, and edits it.
std::unique_ptr<ct_TxtFile> LoadEdited(const ScratchDir& dir) {
  const std::string path = dir / "TEXT.DEU";
  WriteBytes(path, kGuide);
  txttest::Age(path, 3600);
  auto text = txttest::LoadText(path, 1);
  EXPECT_EQ(text->Insert({5, 1}, "Neu ", 4, 1, 0), 1);
  text->EndEditStep();
  return text;
}

const UINT kNoteStyle = MB_OK | MB_ICONEXCLAMATION;

TEST(TxtFile, FinalSaveReplacesTheFileThroughItsBackupWithItsPermissions) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  ::chmod((dir / "TEXT.DEU").c_str(), 0640);
  EXPECT_EQ(text->Save(1), 1);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuideEdited);
  EXPECT_EQ(ModeOf(dir / "TEXT.DEU"), 0640u);
  EXPECT_EQ(dir.List(), "TEXT.DEU");  // no backup, no temporary left behind
  EXPECT_EQ(text->u_Modified, 0);
  EXPECT_EQ(text->u_ModifiedSinceAutosave, 0);
  EXPECT_EQ(text->o_Undo.CanUndo(), 0);
  EXPECT_EQ(text->u_BackupWritten, 0);
}

// A save cut off by a crash leaves its temporary, named after the backup or
// the file itself; the next save of the file removes such leftovers:
// temporaries of those names' pattern that no save holds and that are not
// brand new (a save locks its temporary a moment after making it). Other
// files stay, whatever their names.
TEST(TxtFile, ASaveRemovesTheTemporariesThatNoRunningSaveHolds) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  const char* const stale[] = {"TEXT.DEU.4242-1.tmp", "TEXT.DE$.7-19.tmp"};
  const char* const kept[] = {"TEXT.DEU.4242-x.tmp", "TEXT.DEU.4242-1.tmp.keep", "TEXT.DEX.4242-1.tmp",
                              "XTEXT.DEU.4242-1.tmp", "TEXT.DEU.-1.tmp"};
  const std::string heldName = dir / "TEXT.DE$.4242-2.tmp";
  for (const char* name : stale) WriteBytes(dir / name, "cut off");
  for (const char* name : kept) WriteBytes(dir / name, "someone else's");
  WriteBytes(heldName, "a save still writing");
  WriteBytes(dir / "TEXT.DEU.4242-3.tmp", "just made");
  for (const char* name : stale) txttest::Age(dir / name, 3600);
  for (const char* name : kept) txttest::Age(dir / name, 3600);
  txttest::Age(heldName, 3600);
  const int held = ::open(heldName.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_EQ(text->Save(1), 1);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuideEdited);
  const std::string others =
      "TEXT.DEU.-1.tmp TEXT.DEU.4242-1.tmp.keep TEXT.DEU.4242-3.tmp TEXT.DEU.4242-x.tmp TEXT.DEX.4242-1.tmp "
      "XTEXT.DEU.4242-1.tmp";
  EXPECT_EQ(dir.List(), "TEXT.DE$.4242-2.tmp TEXT.DEU " + others);

  // Once its save is gone, the held one is a leftover like the others.
  ::close(held);
  ASSERT_EQ(text->Insert({5, 1}, "Noch ", 5, 1, 0), 1);
  ASSERT_EQ(text->Save(1), 1);
  EXPECT_EQ(dir.List(), "TEXT.DEU " + others);
}

// The lock of a running save is what keeps its temporary: another save's
// clean-up in the middle of the writing leaves it, however old it looks.
TEST(TxtFile, ARunningSaveKeepsItsTemporaryFromOtherSaves) {
  ScratchDir dir;
  const std::string target = dir / "NOTES.TXT";
  engine::ReplaceFile(target, false, [&](engine::ct_LayerOutStream& stream) {
    const std::string temp = dir / dir.List();
    ASSERT_NE(temp.find("NOTES.TXT."), std::string::npos) << temp;
    txttest::Age(temp, 3600);
    engine::RemoveLeftoverTemps(target);
    EXPECT_TRUE(FileExists(temp));
    stream.Write("kept", '\0');
  });
  EXPECT_EQ(ReadBytes(target), "kept");
  EXPECT_EQ(dir.List(), "NOTES.TXT");
}

TEST(TxtFile, AutosaveWritesACompleteBackupThatTheObjectErasesWhenClosed) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  EXPECT_EQ(text->Save(0), 1);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DE$"), kGuideEdited);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuide);
  EXPECT_EQ(text->u_Modified, 1);
  EXPECT_EQ(text->u_ModifiedSinceAutosave, 0);
  EXPECT_EQ(text->u_BackupWritten, 1);
  // Nothing changed since: the next autosave writes nothing.
  WriteBytes(dir / "TEXT.DE$", "marker");
  EXPECT_EQ(text->Save(0), 1);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DE$"), "marker");
  text.reset();
  EXPECT_EQ(dir.List(), "TEXT.DEU");

  // A backup that this object did not write outlives it.
  WriteBytes(dir / "TEXT.DE$", "older");
  txttest::LoadText(dir / "TEXT.DEU", 1).reset();
  EXPECT_EQ(ReadBytes(dir / "TEXT.DE$"), "older");
}

TEST(TxtFile, ATextWithoutChangesIsNotWritten) {
  ScratchDir dir;
  auto missing = txttest::LoadText(dir / "NEW.DEU", 1);
  EXPECT_EQ(missing->Save(1), 1);
  EXPECT_EQ(missing->Save(0), 1);
  WriteBytes(dir / "TEXT.DEU", kGuide);
  auto loaded = txttest::LoadText(dir / "TEXT.DEU", 1);
  EXPECT_EQ(loaded->Save(1), 1);
  EXPECT_EQ(dir.List(), "TEXT.DEU");
}

TEST(TxtFile, ReadOnlyFileLoadsProtectedAndItsChangesAreNeverReportedSaved) {
  ScratchDir dir;
  const std::string path = dir / "TEXT.DEU";
  WriteBytes(path, kGuide);
  ::chmod(path.c_str(), 0444);
  auto text = txttest::LoadText(path, 1);
  EXPECT_EQ(text->u_OpenedReadOnly, 1);
  EXPECT_EQ(text->u_ReadOnly, 1);
  EXPECT_EQ(text->Insert({1, 0}, "x", 1, 1, 0), 0);  // protected as a whole
  EXPECT_EQ(text->Save(1), 1);                        // nothing to save
  text->u_Modified = text->u_ModifiedSinceAutosave = 1;
  {
    ScriptedPrompt prompt;
    prompt.Expect("Note", "File \"" + path + "\" is read-only. The changes have not been saved.", kNoteStyle, IDOK);
    EXPECT_EQ(text->Save(1), 0);
  }
  EXPECT_EQ(text->Save(0), 0);  // the autosave timer asks nobody
  EXPECT_EQ(ReadBytes(path), kGuide);
  EXPECT_EQ(dir.List(), "TEXT.DEU");
}

TEST(TxtFile, AFileMadeReadOnlyIsNotReplaced) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  WriteBytes(dir / "OTHER.DEU", "other");
  ::chmod((dir / "OTHER.DEU").c_str(), 0444);
  {
    dusmora::RecordingFileErrors errors;
    EXPECT_EQ(text->WriteTo((dir / "OTHER.DEU").c_str(), 0), 0);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].code, 1);
  }
  EXPECT_EQ(ReadBytes(dir / "OTHER.DEU"), "other");
  ASSERT_EQ(text->Save(0), 1);
  ::chmod((dir / "TEXT.DEU").c_str(), 0444);
  ScriptedPrompt prompt;
  prompt.Expect("Note", "File \"" + dir / "TEXT.DEU" + "\" is read-only. The changes have not been saved.", kNoteStyle,
                IDOK);
  EXPECT_EQ(text->Save(1), 0);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuide);
  EXPECT_EQ(text->u_Modified, 1);
  text.reset();
  EXPECT_EQ(ReadBytes(dir / "TEXT.DE$"), kGuideEdited);  // the text is kept
}

struct Failure {
  const char* name;
  bool failCreate;
  int64_t failWriteAt;
  bool failSync;
  bool failClose;
  int failRename;
  int code;          // shown in the file-error box
  bool onBackup;     // the box names the backup, else the file
  bool backupLeft;   // a complete backup with the new text stays
};

TEST(TxtFile, EveryFailingStepOfASaveKeepsTheOldTextOrACompleteOfferedBackup) {
  const Failure cases[] = {
      {"temporary not made", true, -1, false, false, 0, 1, true, false},
      {"first write", false, 0, false, false, 0, 4, true, false},
      {"write at byte 100", false, 100, false, false, 0, 4, true, false},
      {"write of the last byte", false, static_cast<int64_t>(kGuideEdited.size()) - 1, false, false, 0, 4, true, false},
      {"sync", false, -1, true, false, 0, 4, true, false},
      {"close", false, -1, false, true, 0, 4, true, false},
      {"rename onto the backup", false, -1, false, false, 1, 4, true, false},
      {"rename of the backup over the file", false, -1, false, false, 2, 4, false, true},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    auto text = LoadEdited(dir);
    dusmora::RecordingFileErrors errors;
    {
      txttest::FailingLayer layer;
      layer.b_FailCreate = c.failCreate;
      layer.i_FailWriteAt = c.failWriteAt;
      layer.b_FailSync = c.failSync;
      layer.b_FailClose = c.failClose;
      layer.i_FailRename = c.failRename;
      EXPECT_EQ(text->Save(1), 0);
    }
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].code, c.code);
    EXPECT_EQ(errors.shown[0].name, dir / (c.onBackup ? "TEXT.DE$" : "TEXT.DEU"));
    EXPECT_EQ(text->u_Modified, 1);
    EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuide);
    EXPECT_EQ(dir.List(), c.backupLeft ? "TEXT.DE$ TEXT.DEU" : "TEXT.DEU");
    text.reset();
    if (c.backupLeft) {
      EXPECT_EQ(ReadBytes(dir / "TEXT.DE$"), kGuideEdited);
    }
    // The next opening offers what the backup holds.
    ScriptedPrompt prompt;
    if (c.backupLeft)
      prompt.Expect("AutoSave backup file found", "Use the AutoSave backup file of \"" + dir / "TEXT.DEU" + "\"?",
                    MB_ICONQUESTION | MB_YESNO, IDYES);
    auto again = txttest::OpenText(dir / "TEXT.DEU", 1);
    again->CheckBackup(0);
    again->Load();
    EXPECT_EQ(txttest::Written(*again, dir), c.backupLeft ? kGuideEdited : kGuide);
  }
}

TEST(TxtFile, AFailedAutosaveLeavesTheEarlierBackupWhole) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  ASSERT_EQ(text->Save(0), 1);
  ASSERT_EQ(text->Insert({1, 0}, "Z", 1, 1, 0), 1);
  dusmora::RecordingFileErrors errors;
  {
    txttest::FailingLayer layer;
    layer.i_FailWriteAt = 10;
    EXPECT_EQ(text->Save(0), 0);
  }
  EXPECT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DE$"), kGuideEdited);
  EXPECT_EQ(text->u_ModifiedSinceAutosave, 1);
  EXPECT_EQ(dir.List(), "TEXT.DE$ TEXT.DEU");
}

struct Query {
  const char* name;
  bool modified;
  int answer;  // 0: no question
  int16_t result;
  bool saved;
};

TEST(TxtFile, QuerySaveAsksOnlyForAChangedTextAndSavesOnYes) {
  const Query cases[] = {
      {"not modified", false, 0, 1, false},
      {"No", true, IDNO, 1, false},
      {"Cancel", true, IDCANCEL, 0, false},
      {"Yes", true, IDYES, 1, true},
  };
  for (const Query& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    auto text = c.modified ? LoadEdited(dir) : txttest::LoadText(dir / "TEXT.DEU", 1);
    text->SetBookmark(1, {2, 3});
    ScriptedPrompt prompt;
    if (c.answer != 0)
      prompt.Expect("File has been changed", "File \"" + dir / "TEXT.DEU" + "\" has been changed.  Save?",
                    MB_ICONQUESTION | MB_YESNOCANCEL, c.answer);
    EXPECT_EQ(text->QuerySave(0, 1), c.result);
    EXPECT_EQ(FileExists(dir / "TEXT.idx"), c.saved);
    if (c.modified) {
      EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), c.saved ? kGuideEdited : kGuide);
    }
  }
}

TEST(TxtFile, WithNobodyToAskNothingIsSavedOverOrReplaced) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  EXPECT_EQ(text->QuerySave(0, 0), 0);  // the policy cancels
  EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuide);
  WriteBytes(dir / "TEXT.DE$", "newer");
  text->CheckBackup(0);  // the policy declines
  EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuide);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DE$"), "newer");
}

struct Offer {
  const char* name;
  bool fileExists;
  bool backupNewer;
  int answer;  // 0: no question
  const char* fileAfter;
};

TEST(TxtFile, ANewerBackupIsOfferedAndYesPutsItInPlaceOfTheFile) {
  const Offer cases[] = {
      {"newer, Yes", true, true, IDYES, "backup"},
      {"newer, No", true, true, IDNO, "file"},
      {"older", true, false, 0, "file"},
      {"file missing, Yes", false, true, IDYES, "backup"},
  };
  for (const Offer& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string file = dir / "TEXT.DEU", backup = dir / "TEXT.DE$";
    WriteBytes(backup, "backup");
    if (c.fileExists) {
      WriteBytes(file, "file");
      txttest::Age(c.backupNewer ? file : backup, 3600);
    }
    ScriptedPrompt prompt;
    if (c.answer != 0)
      prompt.Expect("AutoSave backup file found", "Use the AutoSave backup file of \"" + file + "\"?",
                    MB_ICONQUESTION | MB_YESNO, c.answer);
    auto text = txttest::OpenText(file, 1);
    text->CheckBackup(0);
    EXPECT_EQ(ReadBytes(file), c.fileAfter);
    EXPECT_EQ(FileExists(backup), c.answer != IDYES);
  }
}

TEST(TxtFile, ABackupThatCannotBePutInPlaceIsShownAndStays) {
  ScratchDir dir;
  const std::string file = dir / "TEXT.DEU", backup = dir / "TEXT.DE$";
  WriteBytes(file, "file");
  WriteBytes(backup, "backup");
  txttest::Age(file, 3600);
  ScriptedPrompt prompt;
  prompt.Expect("AutoSave backup file found", "Use the AutoSave backup file of \"" + file + "\"?",
                MB_ICONQUESTION | MB_YESNO, IDYES);
  dusmora::RecordingFileErrors errors;
  txttest::FailingLayer layer;
  layer.i_FailRename = 1;
  auto text = txttest::OpenText(file, 1);
  text->CheckBackup(0);
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0].code, 4);
  EXPECT_EQ(errors.shown[0].name, file);
  EXPECT_EQ(ReadBytes(file), "file");
  EXPECT_EQ(ReadBytes(backup), "backup");
}

// A lone lead byte in front of the final line feed of a double-byte text
// goes alone: the save keeps every other byte, and undo brings it back.
TEST(TxtFile, DeletingALeadByteBeforeTheFinalLineFeedKeepsTheLineFeed) {
  ScratchDir dir;
  const std::string path = dir / "LINES.TXT";
  WriteBytes(path, "ab\x8A");
  auto text = txttest::LoadText(path, 0);
  text->i_MainScript = 1;
  ASSERT_EQ(txttest::SegTexts(*text), std::vector<std::string>{"ab\x8A\n"});
  ASSERT_EQ(text->DeleteChar(ct_TextPos{1, 2}), 1);
  text->EndEditStep();
  EXPECT_EQ(Written(*text, dir), "ab");
  ct_TextPos at{};
  EXPECT_EQ(text->Undo(at), engine::kReplayChars);
  EXPECT_EQ(Written(*text, dir), "ab\x8A");
}

TEST(TxtFile, BookmarksAreReadFromTheirFileAndInvalidPairsFallBack) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<ct_TextPos> expected;
  } cases[] = {
      {"shipped fixture", ReadBytes(txttest::FixturePath("pair/GUIDE.idx")), {{2, 5}, {0, 0}, {4, 0}}},
      {"column beyond its segment", std::string("\x03\x00\xC8\x00", 4), {{3, 0}}},
      {"segment beyond the text", std::string("\x09\x00\x00\x00\x01\x00\x01\x00", 8), {{0, 0}, {1, 1}}},
      {"a trailing single word", std::string("\x01\x00\x02\x00\x02\x00", 6), {{1, 2}}},
      {"a pair cut short", std::string("\x01\x00\x02\x00\x02\x00\x01", 7), {{1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    WriteBytes(dir / "GUIDE.DEU", kGuide);
    WriteBytes(dir / "GUIDE.idx", c.bytes);
    auto text = txttest::LoadText(dir / "GUIDE.DEU", 1);
    text->LoadBookmarks();
    for (uint16_t n = 1; n <= c.expected.size(); ++n) EXPECT_EQ(text->GetBookmark(n), c.expected[n - 1]) << n;
  }
}

// Pairs as a bookmarks file holds them: n times (segment, column).
std::string Pairs(std::size_t n, uint16_t seg, uint16_t col) {
  std::string pair{static_cast<char>(seg & 0xFF), static_cast<char>(seg >> 8), static_cast<char>(col & 0xFF),
                   static_cast<char>(col >> 8)};
  std::string out;
  out.reserve(4 * n);
  for (std::size_t i = 0; i < n; ++i) out += pair;
  return out;
}

// Bookmark numbers are 16 bits: a file names at most 65,535 of them. A file
// of that many pairs or more loads them all, saves them back and lets the
// text be cleared; the pairs behind them are never read.
TEST(TxtFile, ABookmarksFileOfEveryNumberLoadsSavesAndClears) {
  constexpr std::size_t kMost = 65535;
  ScratchDir dir;
  const std::string idx = dir / "GUIDE.idx";
  WriteBytes(dir / "GUIDE.DEU", kGuide);
  WriteBytes(idx, Pairs(kMost, 2, 5) + Pairs(3, 4, 0));
  auto text = txttest::LoadText(dir / "GUIDE.DEU", 1);
  text->LoadBookmarks();
  EXPECT_EQ(text->o_Bookmarks.GetLen(), kMost);
  EXPECT_EQ(text->GetBookmark(kMost), (ct_TextPos{2, 5}));
  EXPECT_EQ(text->SaveBookmarks(0), 1);
  EXPECT_EQ(ReadBytes(idx), Pairs(kMost, 2, 5));
  ASSERT_EQ(text->ReplaceSegText(2, "x"), 1);  // brings the marks inside the shorter segment
  EXPECT_EQ(text->GetBookmark(kMost).u_Seg, 2);
}

// The bytes a process has read through the host's read calls so far; -1
// when the host does not tell.
int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

TEST(TxtFile, AHugeBookmarksFileIsReadOnlyAsFarAsItCanNameBookmarks) {
  ScratchDir dir;
  const std::string idx = dir / "GUIDE.idx";
  WriteBytes(dir / "GUIDE.DEU", kGuide);
  WriteBytes(idx, Pairs(2, 2, 5));
  constexpr off_t kHuge = off_t{256} << 20;  // sparse: takes no room on disk
  ASSERT_EQ(::truncate(idx.c_str(), kHuge), 0);
  auto text = txttest::LoadText(dir / "GUIDE.DEU", 1);
  const int64_t before = BytesRead();
  if (before < 0) GTEST_SKIP() << "the host does not count the bytes read";
  text->LoadBookmarks();
  EXPECT_LT(BytesRead() - before, int64_t{2} << 20);
  EXPECT_EQ(text->GetBookmark(2), (ct_TextPos{2, 5}));
  EXPECT_EQ(text->GetBookmark(3), (ct_TextPos{0, 0}));  // (0, 0) names no position
}

TEST(TxtFile, BookmarksFileHoldsExactlyThePairsWritten) {
  ScratchDir dir;
  const std::string idx = dir / "GUIDE.idx";
  WriteBytes(dir / "GUIDE.DEU", kGuide);
  auto text = txttest::LoadText(dir / "GUIDE.DEU", 1);
  // No bookmarks: an existing file stays as it is.
  WriteBytes(idx, "old pairs, more than written");
  EXPECT_EQ(text->SaveBookmarks(0), 1);
  EXPECT_EQ(ReadBytes(idx), "old pairs, more than written");
  text->SetBookmark(1, {2, 5});
  text->SetBookmark(3, {6, 1});
  EXPECT_EQ(text->SaveBookmarks(0), 1);
  EXPECT_EQ(ReadBytes(idx), std::string("\x02\x00\x05\x00\x00\x00\x00\x00\x06\x00\x01\x00", 12));
  // Only when it exists: a missing file is not made.
  ::unlink(idx.c_str());
  EXPECT_EQ(text->SaveBookmarks(1), 1);
  EXPECT_FALSE(FileExists(idx));
  // A failure gives 0 and shows nothing.
  dusmora::RecordingFileErrors errors;
  txttest::FailingLayer layer;
  layer.i_FailWriteAt = 6;
  EXPECT_EQ(text->SaveBookmarks(0), 0);
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(dir.List(), "GUIDE.DEU");
}

TEST(TxtFile, NamesOfTheBackupAndBookmarksFiles) {
  ScratchDir dir;
  struct Case {
    const char* name;
    const char* backup;
    const char* bookmarks;
  } cases[] = {
      {"TEXT.DEU", "TEXT.DE$", "TEXT.idx"},
      {"NOTES", "NOTE$", "NOTES.idx"},
      {"my.text.enu", "my.text.en$", "my.text.idx"},
  };
  for (const Case& c : cases) {
    ct_TxtFile text((dir / c.name).c_str(), 1);
    EXPECT_EQ(text.GetOemName(), dir / c.name);
    EXPECT_EQ(text.GetBackupName(), dir / c.backup);
    EXPECT_EQ(text.GetBookmarksName(), dir / c.bookmarks);
  }
}

TEST(TxtFile, ABackupNameThatBelongsToAnotherFileIsNeverWritten) {
  ScratchDir dir;
  // The text's own name ends in '$': saved straight through a temporary.
  WriteBytes(dir / "DRAFT.TX$", "a\xAB" "1\xBB");
  auto draft = txttest::LoadText(dir / "DRAFT.TX$", 1);
  ASSERT_EQ(draft->Insert({1, 0}, "b", 1, 1, 0), 1);
  {
    ScriptedPrompt prompt;
    prompt.Expect("Note",
                  "The AutoSave backup file of \"" + dir / "DRAFT.TX$" + "\" cannot be written: its name belongs to another file.",
                  kNoteStyle, IDOK);
    EXPECT_EQ(draft->Save(0), 0);
  }
  EXPECT_EQ(draft->Save(1), 1);
  EXPECT_EQ(ReadBytes(dir / "DRAFT.TX$"), "ba\xAB" "1\xBB");
  EXPECT_EQ(dir.List(), "DRAFT.TX$");

  // Two open texts would share one backup.
  WriteBytes(dir / "A.DEU", "x\xAB" "1\xBB");
  auto first = txttest::LoadText(dir / "A.DEU", 1);
  auto second = txttest::LoadText(dir / "A.DEX", 1);
  ASSERT_EQ(first->Insert({1, 0}, "y", 1, 1, 0), 1);
  ScriptedPrompt prompt;
  prompt.Expect("Note",
                "The AutoSave backup file of \"" + dir / "A.DEU" + "\" cannot be written: its name belongs to another file.",
                kNoteStyle, IDOK);
  EXPECT_EQ(first->Save(0), 0);
  EXPECT_EQ(first->Save(1), 1);
  EXPECT_EQ(ReadBytes(dir / "A.DEU"), "yx\xAB" "1\xBB");
}

TEST(TxtFile, ACopyTakingANewNameDropsTheOldNamesBackup) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  ASSERT_EQ(text->Save(0), 1);
  ASSERT_TRUE(FileExists(dir / "TEXT.DE$"));
  // A copy that cannot be made changes nothing.
  {
    dusmora::RecordingFileErrors errors;
    txttest::FailingLayer layer;
    layer.b_FailCreate = true;
    EXPECT_EQ(text->WriteTo((dir / "COPY.DEU").c_str(), 1), 0);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].code, 1);
    EXPECT_EQ(errors.shown[0].name, dir / "COPY.DEU");
    EXPECT_EQ(text->GetOemName(), dir / "TEXT.DEU");
  }
  EXPECT_EQ(text->WriteTo((dir / "COPY.DEU").c_str(), 1), 1);
  EXPECT_EQ(text->GetOemName(), dir / "COPY.DEU");
  EXPECT_EQ(text->u_BackupWritten, 0);
  EXPECT_EQ(ReadBytes(dir / "COPY.DEU"), kGuideEdited);
  EXPECT_EQ(dir.List(), "COPY.DEU TEXT.DEU");
}

TEST(TxtFile, NameAndFilterChecksRaiseTheirCodes) {
  EXPECT_INTERNAL_ERROR(ct_TxtFile("", 1), "TXTFILE C24");
  ScratchDir dir;
  auto text = LoadEdited(dir);
  text->i_FilterNesting = 1;
  EXPECT_ASSERT_CODE(text->Save(1), "TXTFILE C134");
  EXPECT_ASSERT_CODE(text->WriteTo((dir / "COPY").c_str(), 0), "TXTFILE C195");
  text->i_FilterNesting = 0;
}

TEST(TxtFile, WritingKeepsTheFiltersAsTheyWere) {
  ScratchDir dir;
  auto text = LoadEdited(dir);
  text->u_MarkerFilter = 0xFE;  // markers hidden on screen
  text->u_TagFilter = 130;
  EXPECT_EQ(text->Save(1), 1);
  EXPECT_EQ(ReadBytes(dir / "TEXT.DEU"), kGuideEdited);  // written whole all the same
  EXPECT_EQ(text->u_MarkerFilter, 0xFE);
  EXPECT_EQ(text->u_TagFilter, 130);
  EXPECT_EQ(text->i_FilterNesting, 0);
}

}  // namespace
