// The file questions' texts: from the string table in the interface
// language, built in where the table lacks them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/txtprompt.h"
#include "platform/dusmora/settings.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"

namespace {

using engine::FileText;

class FileTexts : public ::testing::Test {
 protected:
  // The resources in use and the interface language outlive a test, so both are put back for the
  // tests that follow.
  void TearDown() override {
    win::UseProgramResources();
    GetSettings().i_UiBase = dusmora::kUiEnglish;
  }
  // Replaces the resources in use by those parsed from the text. A parse error ends this helper
  // but not the calling test, which then runs on with the resources it had.
  void Serve(const std::string& text) {
    win::ResourceSet set;
    std::vector<win::ResourceError> errors;
    ASSERT_TRUE(win::ParseResources(text, "test.res", set, errors));
    win::UseResourcesForTest(std::move(set));
  }
};

TEST_F(FileTexts, QuestionsComeFromTheStringTableInTheInterfaceLanguage) {
  // An entry's number is the language base plus the question's number: 2095 is 2000 for French
  // plus 95, and German has base 0, so its save question is entry 3.
  Serve(R"([strings]
3    "Datei %s speichern?"
2095 "Reprendre la copie de %s ?"
2096 "Copie trouvée"
)");
  // The expected texts are single-byte, so the accented letter of the table comes back as the byte
  // E9.
  struct Case {
    int16_t base;
    FileText which;
    std::string text;
  } cases[] = {
      {dusmora::kUiGerman, FileText::kSaveQuery, "Datei A.TXT speichern?"},
      {dusmora::kUiFrench, FileText::kBackupQuery, "Reprendre la copie de A.TXT ?"},
      {dusmora::kUiFrench, FileText::kBackupCaption, "Copie trouv\xE9" "e"},
      // Not in this table: the built-in text of the language.
      {dusmora::kUiGerman, FileText::kSaveCaption, "Datei wurde ge\xE4ndert"},
      {dusmora::kUiEnglish, FileText::kSaveQuery, "File \"A.TXT\" has been changed.  Save?"},
      // The notes are built in whatever the table holds.
      {dusmora::kUiFrench, FileText::kNoteCaption, "Remarque"},
  };
  for (const Case& c : cases) {
    GetSettings().i_UiBase = c.base;
    EXPECT_EQ(engine::FormatFileText(c.which, "A.TXT"), c.text) << c.base << " " << static_cast<int>(c.which);
  }
}

TEST_F(FileTexts, TheProgramsTableHoldsEveryQuestionInEveryLanguage) {
  win::UseProgramResources();
  for (int16_t base : {dusmora::kUiGerman, dusmora::kUiEnglish, dusmora::kUiFrench}) {
    GetSettings().i_UiBase = base;
    for (UINT number : {3u, 4u, 95u, 96u}) {
      // Looks into the table directly, because GetFileText falls back on the built-in text and
      // would hide a missing entry.
      const std::string* text = win::FindString(0, number + static_cast<UINT>(base));
      ASSERT_NE(text, nullptr) << number + base;
      const FileText which = number == 3    ? FileText::kSaveQuery
                             : number == 4  ? FileText::kSaveCaption
                             : number == 95 ? FileText::kBackupQuery
                                            : FileText::kBackupCaption;
      EXPECT_EQ(engine::GetFileText(which), *text);
    }
  }
}

}  // namespace
