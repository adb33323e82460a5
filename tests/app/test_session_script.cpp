// The session-script reader: what each line becomes, and the lines it
// refuses, named by number.
#include <gtest/gtest.h>

#include "app/program/session_script.h"
#include "platform/win/user.h"

namespace {

using session::Step;

// The script holds fourteen action lines. The comment and the blank line above them yield no step,
// so s[0] to s[13] follow the action lines in order.
TEST(SessionScript, EachActionReads) {
  session::ReadError error;
  auto script = session::ReadScript(
      "# comment\n\n"
      "key ctrl+shift+F4\n"
      "type Hello, world  \n"
      "click 10 20\r\n"
      "dblclick 1 2\n"
      "answer Yes\n"
      "file /a/b.ENG c.DEU\n"
      "file cancel\n"
      "dialog fill 101 some text ; check 102 off; click 1\n"
      "command 257\n"
      "shot /tmp/x.png\n"
      "expect-title CORVANE for Windows\n"
      "expect-windows 5\n"
      "expect-active MANUAL.DEU\n"
      "signal hup\n",
      &error);
  ASSERT_TRUE(script) << error.line << ": " << error.message;
  const auto& s = script->steps;
  ASSERT_EQ(s.size(), 14u);
  EXPECT_EQ(s[0].kind, Step::Kind::Key);
  EXPECT_EQ(s[0].key.vk, VK_F4);
  EXPECT_TRUE(s[0].key.ctrl && s[0].key.shift && !s[0].key.alt);
  EXPECT_EQ(s[0].line, 3);
  // Blanks at the end of the line are dropped, while the comma and the blank inside the text stay.
  EXPECT_EQ(s[1].text, "Hello, world");
  EXPECT_EQ(s[2].kind, Step::Kind::Click);
  EXPECT_EQ(s[2].x, 10);
  // This line ends in CR LF; the carriage return must not spoil the second number.
  EXPECT_EQ(s[2].y, 20);
  EXPECT_EQ(s[3].kind, Step::Kind::DoubleClick);
  EXPECT_EQ(s[4].answer, IDYES);
  EXPECT_EQ(s[5].names, (std::vector<std::string>{"/a/b.ENG", "c.DEU"}));
  EXPECT_TRUE(s[6].cancel);
  // The semicolons part the steps, with or without a blank before them, and that blank does not
  // end up in the filled text.
  ASSERT_EQ(s[7].dialog.size(), 3u);
  EXPECT_EQ(s[7].dialog[0].text, "some text");
  EXPECT_EQ(s[7].dialog[1].id, 102);
  EXPECT_FALSE(s[7].dialog[1].on);
  EXPECT_EQ(s[7].dialog[2].kind, session::DialogStep::Kind::Click);
  EXPECT_EQ(s[8].command, 257);
  EXPECT_EQ(s[9].text, "/tmp/x.png");
  EXPECT_EQ(s[10].text, "CORVANE for Windows");
  // The expected number of windows travels in the same field as a command number.
  EXPECT_EQ(s[11].command, 5);
  EXPECT_EQ(s[12].kind, Step::Kind::ExpectActive);
  EXPECT_EQ(s[12].text, "MANUAL.DEU");
  EXPECT_EQ(s[13].text, "hup");
}

// Names read in either case. In "ctrl++" the first plus joins and the second is the key itself,
// while "ctrl+" has no key left and is refused. F0 and F25 lie just outside the F1 to F24 that
// Windows has codes for.
TEST(SessionScript, KeysByName) {
  const std::pair<const char*, uint8_t> cases[] = {
      {"a", 'A'}, {"7", '7'}, {"F1", VK_F1}, {"f12", VK_F1 + 11}, {"RETURN", VK_RETURN}, {"esc", VK_ESCAPE},
      {"alt+f", 'F'}, {"ctrl++", VK_ADD}, {"PgDn", VK_NEXT}, {"Tab", VK_TAB},
  };
  for (const auto& [text, vk] : cases) {
    auto key = session::ReadKey(text);
    ASSERT_TRUE(key) << text;
    EXPECT_EQ(key->vk, vk) << text;
  }
  for (const char* bad : {"", "F0", "F25", "meta+a", "ctrl+", "??", "ctrl+nothing"})
    EXPECT_FALSE(session::ReadKey(bad)) << bad;
}

// Each case gives the line that must be reported and a fragment of the message, so the rest of the
// wording may change. The second case starts with a good line to show that the count moves on to
// 2.
TEST(SessionScript, BadLinesAreNamed) {
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"fly away\n", 1, "unknown action"},
      {"key F4\nkey hyper+x\n", 2, "unknown key"},
      {"click 10\n", 1, "two numbers"},
      {"click 10 -5\n", 1, "two numbers"},
      {"click 1 2 3\n", 1, "two numbers"},
      {"answer maybe\n", 1, "answer takes"},
      {"file\n", 1, "file takes"},
      {"dialog\n", 1, "dialog takes steps"},
      {"dialog click x\n", 1, "control id"},
      {"dialog check 5 half\n", 1, "on or off"},
      {"dialog jump 5\n", 1, "unknown dialog step"},
      {"command 0\n", 1, "1..65535"},
      {"command 70000\n", 1, "1..65535"},
      {"shot\n", 1, "file name"},
      {"signal kill\n", 1, "term or hup"},
      {"type a\x01z\n", 1, "control character"},
      {"expect-windows many\n", 1, "0..1000"},
  };
  for (const auto& c : cases) {
    session::ReadError error;
    EXPECT_FALSE(session::ReadScript(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << " said " << error.message;
  }
  session::ReadError error;
  EXPECT_FALSE(session::ReadScript("type " + std::string(5000, 'x'), &error));
  // One byte over the limit. Short of its length this would be a plain comment line, so the size
  // alone gets it refused.
  EXPECT_FALSE(session::ReadScript(std::string(session::kMaxScriptBytes + 1, '#'), &error));
}

}  // namespace
