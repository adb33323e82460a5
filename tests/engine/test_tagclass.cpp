// The tag class table: which entries a section of vostrel.ini gives, and
// which class name a tag text gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tagclass.h"
#include "internal_error.h"
#include "kelbrin/file_fixture.h"
#include "platform/dusmora/paths.h"

namespace {

using Text = ct_TagClassTable::Text;

// Our own file: a section before the wanted one, a longer header that takes
// the name of a later one, comments, an invalid pattern, and the syntax
// corners of entries (blank flag, blank before '=', lines that end early).
const char kIni[] =
    "; tag names for the status line\n"
    "[Plain]\n"
    "Wrong=1 <x>\n"
    "\n"
    "[HTMLX]\n"
    "Strong=0 <[/]?strong>\n"
    "Break=0 <br[!>]*>\n"
    "a comment line without an equals sign\n"
    "Anchor=0 <[/]?a[!>]*>\n"
    "Unclosed=0 [abc\n"
    "Generic=0 <[!>]*>\n"
    "[HTML]\n"
    "Never=0 <[!>]*>\n"
    "[Syntax]\r\n"
    "Blank flag= x<b>\r\n"
    "Spaced name =1 <i>\r\n"
    "Ends at equals=\r\n"
    "Ends at flag=1   \r\n"
    "Empty pattern=1x\r\n"
    "=1 <u>\r\n"
    " \t Tabbed=1 <t>\t \r\n"
    "Equals in pattern=1 a=b\r\n"
    "Other flag=2 <s>\r\n"
    "Ends file=1 <e>";

std::vector<std::string> Names(const ct_TagClassTable& table) {
  std::vector<std::string> names;
  for (uint16_t i = 1; i <= table.GetLen(); ++i) names.emplace_back(table[i].co_Name.GetStr());
  return names;
}

std::string Classified(ct_TagClassTable& table, const std::string& tag) {
  Text text(tag.c_str());
  table.Classify(text);
  return text.GetStr();
}

// The program directory is a fresh temporary one while a test runs.
class TagClassTest : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    s_Saved = GetPaths().GetProgramPath();
    GetPaths().SetProgramPath(s_Dir.c_str());
  }
  void TearDown() override {
    GetTagClassTable()->Clear();
    GetPaths().SetProgramPath(s_Saved.c_str());
    FileFixture::TearDown();
  }
  void PutIni(const std::string& bytes) const { PutFile(Path("vostrel.ini"), bytes); }

  ct_TagClassTable& Table() const { return *GetTagClassTable(); }

  std::string s_Saved;
};

TEST_F(TagClassTest, SectionIsTheFirstHeaderThatBeginsWithTheName) {
  PutIni(kIni);
  const std::vector<std::string> html = {"Strong", "Break", "Anchor", "Generic"};
  const struct {
    const char* section;
    std::vector<std::string> names;
  } cases[] = {
      {"HTML", html},  // [HTMLX] comes first; the later [HTML] is never read
      {"html", html},
      {"HTMLX", html},
      {"HTMLXY", {}},  // the header is shorter than the name
      {"", {"Wrong"}},  // the first header of the file
      {"pla", {"Wrong"}},
      {"PDF", {}},
  };
  for (const auto& c : cases) {
    Table().Load(c.section);
    EXPECT_EQ(Names(Table()), c.names) << c.section;
  }
}

TEST_F(TagClassTest, EntrySyntax) {
  PutIni(kIni);
  Table().Load("Syntax");
  // Lines that end at their '=' or flag, and the empty pattern, are gone.
  EXPECT_EQ(Names(Table()), (std::vector<std::string>{"Blank flag", "Spaced name ", "", "Tabbed",
                                                      "Equals in pattern", "Other flag",
                                                      "Ends file"}));
  const struct {
    const char* tag;
    const char* expected;
  } cases[] = {
      {"<B>", "Blank flag"},  // the blank is the flag: any case; the 'x' is the separator
      {"x<b>", "x<b>"},
      {"<i>", "Spaced name "},
      {"<I>", "<I>"},  // flag 1: exact case
      {"<u>", ""},     // an empty name is a name
      {"<t>", "Tabbed"},
      {"a=b", "Equals in pattern"},
      {"<S>", "Other flag"},  // any flag but '1' ignores case
      {"<e>", "Ends file"},
  };
  for (const auto& c : cases) EXPECT_EQ(Classified(Table(), c.tag), c.expected) << c.tag;
}

TEST_F(TagClassTest, ClassifyTakesTheFirstEntryThatMatchesTheWholeTag) {
  PutIni(kIni);
  Table().Load("HTML");
  const struct {
    const char* tag;
    const char* expected;
  } cases[] = {
      {"<strong>", "Strong"},
      {"</STRONG>", "Strong"},
      {"<br/>", "Break"},  // Generic matches too, but comes later
      {"<a href=\"x\">", "Anchor"},
      {"<img src=y>", "Generic"},
      {"<strong><b>", "<strong><b>"},  // every match stops at the first '>'
      {" <br>", " <br>"},              // a match that starts later is shorter
      {"<br", "<br"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Text text(c.tag);
    const int changed = Table().Classify(text);
    EXPECT_STREQ(text.GetStr(), c.expected) << c.tag;
    EXPECT_EQ(changed, std::string(c.tag) != c.expected) << c.tag;
  }
}

TEST_F(TagClassTest, LoadStartsEmptyAndStaysEmptyWithoutFileOrSection) {
  PutIni(kIni);
  Table().Load("HTML");
  ASSERT_EQ(Table().GetLen(), 4);
  Table().Load("Missing");
  EXPECT_EQ(Table().GetLen(), 0);
  EXPECT_EQ(Classified(Table(), "<br>"), "<br>");

  Table().Load("HTML");
  std::filesystem::remove(Path("vostrel.ini"));
  Table().Load("HTML");
  EXPECT_EQ(Table().GetLen(), 0);
  EXPECT_EQ(Classified(Table(), "<br>"), "<br>");
}

TEST_F(TagClassTest, AFileWithANulByteIsNoTextFile) {
  // The reader refuses the window that holds the NUL: here the first, so
  // the file does not open and the table stays empty, without a word.
  static const char bytes[] = "[Fmt]\nFirst=1 <a>\nSecond=1 <\0b>\n";
  PutIni(std::string(bytes, sizeof bytes - 1));
  Table().Load("Fmt");
  EXPECT_EQ(Table().GetLen(), 0);
}

TEST_F(TagClassTest, LongLinesAreReadWhole) {
  const std::string name(3000, 'n');
  const std::string tag = "<" + std::string(2000, 'q') + ">";
  PutIni("[Fmt]\n" + name + "=1 " + tag + "\nShort=1 <s>\n");
  Table().Load("Fmt");
  ASSERT_EQ(Table().GetLen(), 2);
  EXPECT_EQ(Classified(Table(), tag), name);
  EXPECT_EQ(Classified(Table(), "<s>"), "Short");

  // Beyond what a string holds the line comes in pieces, and the entries
  // after it are read as ever.
  PutIni("[Fmt]\nBig=1 <" + std::string(70000, 'x') + ">\nNext=1 <n>\n");
  Table().Load("Fmt");
  EXPECT_EQ(Classified(Table(), "<n>"), "Next");
}

TEST_F(TagClassTest, OneTableForTheProgram) {
  EXPECT_EQ(GetTagClassTable(), GetTagClassTable());
  PutIni(kIni);
  GetTagClassTable()->Load("HTML");
  GetTagClassTable()->Clear();
  EXPECT_EQ(GetTagClassTable()->GetLen(), 0);
  EXPECT_EQ(Classified(Table(), "<br>"), "<br>");
}

TEST_F(TagClassTest, EntryOutsideTheTableIsAnInternalError) {
  PutIni(kIni);
  Table().Load("Plain");
  EXPECT_INTERNAL_ERROR((void)(*GetTagClassTable())[2], "COLL/ARRAY H94");
}

// The shipped defaults: every entry compiles, and typical tags get the
// names the file means them to.
TEST_F(TagClassTest, ShippedDefaults) {
  const std::filesystem::path setup =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "sample" / "setup";
  ASSERT_TRUE(std::filesystem::exists(setup / "vostrel.ini")) << setup;
  GetPaths().SetProgramPath(setup.string().c_str());

  // Entry lines per section, counted by hand from the file.
  std::ifstream in(setup / "vostrel.ini");
  std::string line, section;
  std::vector<std::pair<std::string, int>> sections;
  while (std::getline(in, line)) {
    if (line.starts_with("[")) sections.emplace_back(line.substr(1, line.find(']') - 1), 0);
    else if (!sections.empty() && line.find('=') != std::string::npos) ++sections.back().second;
  }
  ASSERT_EQ(sections.size(), 3u);
  for (const auto& [name, entries] : sections) {
    Table().Load(name.c_str());
    EXPECT_EQ(Table().GetLen(), entries) << name;
  }

  const struct {
    const char* section;
    const char* tag;
    const char* expected;
  } cases[] = {
      {"RTF", "\\b", "Bold"},
      {"RTF", "\\b0", "Bold"},
      {"RTF", "\\par", "Paragraph end"},
      {"RTF", "\\pard", "Paragraph defaults"},
      {"RTF", "\\fs24", "Font size"},
      {"RTF", "\\sa120", "Control word"},
      {"RTF", "\\B", "\\B"},
      {"HTML", "<STRONG>", "Bold"},
      {"HTML", "</em>", "Italic"},
      {"HTML", "<br />", "Line break"},
      {"HTML", "<p class=x>", "Paragraph"},
      {"HTML", "<pre>", "Tag"},
      {"HTML", "<a href=\"z\">", "Link"},
      {"HTML", "<abbr>", "Tag"},
      {"HTML", "<td align=left>", "Table"},
      {"HTML", "&amp;", "Character"},
      {"XML", "<?xml version=\"1.0\"?>", "Processing instruction"},
      {"XML", "<!-- note -->", "Comment"},
      {"XML", "</item>", "End tag"},
      {"XML", "<item/>", "Empty element"},
      {"XML", "<item id=\"3\">", "Start tag"},
      {"XML", "&lt;", "Entity"},
  };
  for (const auto& c : cases) {
    Table().Load(c.section);
    EXPECT_EQ(Classified(Table(), c.tag), c.expected) << c.section << " " << c.tag;
  }
}

}  // namespace
