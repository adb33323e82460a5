// The conversion and project definition dialogs driven by the scripted
// user: filled in, OK, Cancel, and an OK refused until the fields are right.
#include <filesystem>

#include "platform/plodrin/plodrin.h"
#include "plodrin_test_support.h"

using plodrintest::ReadAll;
using plodrintest::WriteAll;

namespace {

// Runs the two dialogs from start to finish without a person: a test queues a script of fills and
// clicks, then Execute runs the dialog against it and returns the button that closed it. Message
// boxes need answers queued beforehand through ScriptedUser. The conversion tests then compare the
// result variable and the bytes on disk, the definition tests the project.ini or the definition
// handed to a sink. The directory source and the sink are global hooks, so the fixtures reset them
// in TearDown.
class Convert : public plodrintest::PlodrinTest {
 protected:
  void SetUp() override {
    PlodrinTest::SetUp();
    std::filesystem::create_directory(At("project"));
    plodrin::SetImportDirSource([this] { return At("project"); });
    // UTF-8 input, where C3 BC and C3 9F are two letters. The literal is split before the "e"
    // because a hex escape would otherwise take it as another digit.
    WriteAll(At("notes.DEU"), "Gr\xC3\xBC\xC3\x9F" "e\n\nZweiter\n");
  }
  void TearDown() override {
    // The source captures this fixture, so it has to be removed before the fixture is gone.
    plodrin::SetImportDirSource(nullptr);
    PlodrinTest::TearDown();
  }
  // The script must be queued before this call, which does not return until the dialog has closed.
  // The return value is the closing button; whether a file was converted is told by result alone.
  int Run(int16_t direction, const std::string& name, const std::string& second, uint16_t& result) {
    return NewConvertDialog(0, name.c_str(), second.c_str(), direction, 1, &result)->Execute();
  }
};

TEST_F(Convert, AFilledInImportConvertsIntoTheProjectDirectory) {
  // Starts at 7, which is neither outcome, so that the 1 expected below must have been written by
  // the dialog.
  uint16_t result = 7;
  std::string shownTo, shownLanguage;
  bool toEnabled = true;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND dlg) {
                              // Look comes first in the script, so these are the values the dialog
                              // proposes itself, before a field is filled: the language comes from
                              // the extension and the destination from the import directory.
                              for (const win::ControlSeen& c : win::ReadDialog(dlg).controls) {
                                if (c.id == 104) {
                                  shownTo = c.text;
                                  toEnabled = c.enabled;
                                }
                                if (c.id == 103) shownLanguage = c.text;
                              }
                            })
                            .Fill(102, "UTF-8")
                            .Click(IDOK));
  EXPECT_EQ(Run(kPlodrinImport, At("notes.DEU"), "", result), IDOK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shownTo, At("project/notes.DEU"));
  EXPECT_FALSE(toEnabled) << "the program opens the import under this name";
  EXPECT_EQ(shownLanguage, "DEU");
  // C3 BC becomes FC and C3 9F becomes DF in the text's code page. The markers 1 and 2 stand
  // directly behind their paragraphs, ahead of the line ends.
  EXPECT_EQ(ReadAll(At("project/notes.DEU")), "Gr\xFC\xDF" "e\xAB" "1\xBB\n\nZweiter\xAB" "2\xBB\n");
}

TEST_F(Convert, CancelStopsWithoutWriting) {
  uint16_t result = 7;
  win::ScriptNextDialog(win::DialogScript().Fill(102, "UTF-8").Click(IDCANCEL));
  EXPECT_EQ(Run(kPlodrinImport, At("notes.DEU"), "", result), IDCANCEL);
  // Cancel also writes the result: the 7 is replaced by 0.
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists(At("project/notes.DEU")));
}

TEST_F(Convert, AnOkThatCannotWorkKeepsTheDialogOpen) {
  uint16_t result = 0;
  win::ScriptedUser user;
  // One answer for each of the three refused clicks on OK; the fourth click succeeds and shows no
  // box.
  for (int i = 0; i < 3; ++i) user.AnswerNextBox(IDOK);
  win::ScriptNextDialog(win::DialogScript()
                            .Fill(103, "XYZ")
                            .Click(IDOK)
                            .Fill(103, "DEU")
                            .Fill(102, "NO-PAGE")
                            .Click(IDOK)
                            .Fill(102, "UTF-8")  // the file is no UTF-8: another page may do
                            .Click(IDOK)
                            .Fill(102, "CP1252")
                            .Click(IDOK));
  WriteAll(At("notes.DEU"), "ok\n\nGr\xFC\xDF" "e\n");
  EXPECT_EQ(Run(kPlodrinImport, At("notes.DEU"), "", result), IDOK);
  std::vector<std::string> texts;
  for (const win::BoxShown& b : user.Boxes()) texts.push_back(b.text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "The language code \"XYZ\" is unknown.");
  EXPECT_EQ(texts[1], "The code page \"NO-PAGE\" is unknown.");
  EXPECT_EQ(texts[2], "\"" + At("notes.DEU") + "\", line 3: a character cannot be represented in code page CP1252.");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadAll(At("project/notes.DEU")), "ok\xAB" "1\xBB\n\nGr\xFC\xDF" "e\xAB" "2\xBB\n");
}

TEST_F(Convert, AnExistingDestinationIsSkippedUnlessTheUserAgrees) {
  WriteAll(At("project/notes.DEU"), "mine");
  uint16_t result = 7;
  win::ScriptedUser user;
  user.AnswerNextBox(IDNO);
  win::ScriptNextDialog(win::DialogScript().Fill(102, "UTF-8").Click(IDOK));
  EXPECT_EQ(Run(kPlodrinImport, At("notes.DEU"), "", result), IDOK);
  // Declining the overwrite still closes the dialog with IDOK, so a caller has to look at result
  // to learn that nothing was converted.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadAll(At("project/notes.DEU")), "mine");
  user.AnswerNextBox(IDYES);
  win::ScriptNextDialog(win::DialogScript().Fill(102, "UTF-8").Click(IDOK));
  EXPECT_EQ(Run(kPlodrinImport, At("notes.DEU"), "", result), IDOK);
  EXPECT_EQ(result, 1);
  EXPECT_NE(ReadAll(At("project/notes.DEU")), "mine");
}

TEST_F(Convert, AnExportTakesTheChosenEncodingAndLineEnds) {
  // The export drops both markers, turns FC and DF back into two bytes each, and writes the three
  // CR LF pairs as LF.
  WriteAll(At("TEXT.DEU"), "Gr\xFC\xDF" "e\xAB" "1\xBB\r\n\r\nZwei\xAB" "2\xBB\r\n");
  uint16_t result = 0;
  win::ScriptNextDialog(win::DialogScript().Fill(102, "UTF-8").Choose(105, "LF (Linux)").Click(IDOK));
  EXPECT_EQ(Run(kPlodrinExport, At("TEXT.DEU"), At("out.txt"), result), IDOK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadAll(At("out.txt")), "Gr\xC3\xBC\xC3\x9F" "e\n\nZwei\n");
}

TEST_F(Convert, TheDialogSpeaksTheInterfaceLanguage) {
  struct Case {
    int16_t base;
    const char* caption;
  };
  for (const Case& c : {Case{0, "Konvertieren"}, Case{1000, "Convert"}, Case{2000, "Convertir"}}) {
    win::SetLanguageBase(c.base);
    // Without this the list would keep the dialogs of earlier rounds, and neither the count of 1
    // nor index 0 would fit the current language.
    win::ClearDialogsSeen();
    uint16_t result = 0;
    win::ScriptNextDialog(win::DialogScript().Click(IDCANCEL));
    Run(kPlodrinImport, At("notes.DEU"), "", result);
    ASSERT_EQ(win::DialogsSeen().size(), 1u);
    EXPECT_EQ(win::DialogsSeen()[0].caption, c.caption);
  }
}

// Definitions go to the registered sink if a test sets one; without it the dialog creates the
// folder itself. TearDown removes the sink because it refers to a local variable of the test.
class ProjectDef : public plodrintest::PlodrinTest {
 protected:
  void TearDown() override {
    plodrin::SetProjectDefSink(nullptr);
    plodrin::SetImportDirSource(nullptr);
    PlodrinTest::TearDown();
  }
};

TEST_F(ProjectDef, AFilledInDefinitionMakesTheProjectFolder) {
  win::ScriptNextDialog(win::DialogScript()
                            .Fill(101, "manual")
                            .Fill(102, "eng")
                            .Fill(103, "deu")
                            .Fill(104, dir)
                            .Fill(105, "HTML")
                            .Click(IDOK));
  EXPECT_EQ(NewProjectDefDialog(0)->Execute(), IDOK);
  // The name and the language codes were typed in lower case and are stored in upper case, in the
  // folder name as well.
  EXPECT_EQ(ReadAll(At("MANUAL.PRJ/project.ini")),
            "[Project]\r\nName=MANUAL\r\nSourceLanguage=ENG\r\nTargetLanguage=DEU\r\nFormat=HTML\r\n");
}

TEST_F(ProjectDef, CancelAndRefusedFieldsStoreNothing) {
  std::vector<plodrin::ProjectDefinition> stored;
  // Takes the place of the folder creation, so the test can count what gets stored. Returning true
  // reports success to the dialog.
  plodrin::SetProjectDefSink([&](const plodrin::ProjectDefinition& d, std::string&) {
    stored.push_back(d);
    return true;
  });
  win::ScriptNextDialog(win::DialogScript().Fill(101, "manual").Click(IDCANCEL));
  EXPECT_EQ(NewProjectDefDialog(0)->Execute(), IDCANCEL);
  EXPECT_TRUE(stored.empty());
  win::ScriptedUser user;
  for (int i = 0; i < 3; ++i) user.AnswerNextBox(IDOK);
  // Each click on OK meets one wrong field: the name, then the target language, then the
  // directory. Fields keep their contents after a refusal, so the script refills only what has to
  // change; the source language is entered once.
  win::ScriptNextDialog(win::DialogScript()
                            .Fill(101, "../up")
                            .Fill(102, "ENG")
                            .Fill(103, "FRA")
                            .Fill(104, dir)
                            .Click(IDOK)
                            .Fill(101, "manual")
                            .Fill(103, "QQQ")
                            .Click(IDOK)
                            .Fill(103, "FRA")
                            .Fill(104, dir + "/none")
                            .Click(IDOK)
                            .Fill(104, dir)
                            .Click(IDOK));
  EXPECT_EQ(NewProjectDefDialog(0)->Execute(), IDOK);
  ASSERT_EQ(user.Boxes().size(), 3u);
  EXPECT_EQ(user.Boxes()[0].text, "The project name is not valid (letters, digits, - and _).");
  EXPECT_EQ(user.Boxes()[1].text, "The language code \"QQQ\" is unknown.");
  EXPECT_EQ(user.Boxes()[2].text, "The directory \"" + dir + "/none\" does not exist.");
  // The refused attempts never reached the sink; only the last OK did.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "MANUAL");
  EXPECT_EQ(stored[0].targetLanguage, "FRA");
  EXPECT_FALSE(std::filesystem::exists(At("MANUAL.PRJ")));
}

}  // namespace
