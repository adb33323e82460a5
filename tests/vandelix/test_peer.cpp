// The peer's operations, message by message: what each request answers,
// what it posts to whom, and which bytes travel with it.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/messages.h"
#include "vandelix_fixture.h"

namespace {

using namespace vt;
using namespace std::string_literals;

// These handles are plain numbers, not real windows; they only have to differ so that a message to
// the wrong window shows. The block handles merely fill the high word of lParam: MAKELONG(1,
// kBlock0) is 0x00500001. The bytes of a block go to Handle separately, as a vector.
constexpr HWND kFrame = 0x10;
constexpr HWND kSource = 0x21;
constexpr HWND kOtherSource = 0x22;
constexpr HWND kCompare = 0x40;
constexpr HWND kDialog = 0x60;
constexpr HGLOBAL kBlock0 = 0x50;
constexpr HGLOBAL kBlock1 = 0x51;
constexpr HGLOBAL kBlock2 = 0x52;

// One message the peer is to post. Run compares all five fields and the bytes as a whole, so a
// block posted with extra padding behind its text fails.
struct ct_Expected {
  HWND to = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string bytes;  // the bytes that travel; empty: none
};

// One request; server 0 means the conversation under test.
struct ct_Step {
  const char* what;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool sent = false;
  std::string block;  // the block's bytes (a text block of 4092 bytes)
  LRESULT result = 0;
  std::vector<ct_Expected> posts;
  // Only as many bytes as given here are compared. An empty string skips the check, so an answer
  // without translations has to be written as "\0"s, not as {}.
  std::string blockAfter;  // what a Send leaves at the block's start
};

// gtest builds a new fixture object for each test, so entries a test adds to the dictionaries and
// conversations it opens do not reach the next one.
class Peer : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(dicts_, {{"device", "Gerät"}, {"power cable", "Netzkabel"}, {"cable", "Kabel"}, {"display", "Anzeige"}});
  }

  // Plays the steps in order against one server. The recorded messages are cleared before each
  // step, so a step accounts for exactly its own posts, in their order, and after Run out_ holds
  // those of the last step. The ASSERT on the count guards the indexing below it; it leaves Run,
  // not the calling test.
  void Run(HWND server, const std::vector<ct_Step>& steps) {
    for (const ct_Step& s : steps) {
      SCOPED_TRACE(s.what);
      out_.posted.clear();
      // An empty string passes no block bytes at all, while "\0"s passes a full text block that
      // begins with an empty string. The vector is made anew per step because the peer writes its
      // answers into it.
      std::vector<uint8_t> block = s.block.empty() ? std::vector<uint8_t>{} : TextBlock(s.block);
      const LRESULT r = peer_.Handle({server, s.message, s.wParam, s.lParam, s.sent, block});
      EXPECT_EQ(r, s.result);
      ASSERT_EQ(out_.posted.size(), s.posts.size());
      for (std::size_t i = 0; i < s.posts.size(); ++i) {
        const ct_Posted& p = out_.posted[i];
        const ct_Expected& e = s.posts[i];
        EXPECT_EQ(p.to, e.to);
        EXPECT_EQ(p.message, e.message);
        EXPECT_EQ(p.wParam, e.wParam);
        EXPECT_EQ(p.lParam, e.lParam);
        EXPECT_EQ(std::string(p.block.begin(), p.block.end()), e.bytes);
      }
      if (!s.blockAfter.empty()) {
        EXPECT_EQ(std::string(block.begin(), block.begin() + s.blockAfter.size()), s.blockAfter);
      }
    }
  }

  // Leaves a conversation in which the frame holds the link and kSource is the client. Later
  // requests from kSource are served, and messages meant for the whole editor go to kFrame.
  HWND OpenMain() {
    const HWND server = peer_.Initiate(kFrame, "Vandelix", "BackgroundSearch");
    Run(server, {{"connected", TLM_CONNECTED, kFrame, 0, false, {}, 1, {}, {}},
                 {"resume", TLM_RESUME, kFrame, 0, false, {}, 1, {}, {}},
                 {"set client", TLM_SETCLIENT, kSource, MAKELONG(0, kSource), true, {}, 1, {}, {}}});
    return server;
  }

  ct_Dictionaries dicts_;
  ct_RecordingOutput out_;
  // Must stay behind dicts_ and out_: members are built in the order of declaration, and the peer
  // is constructed from both.
  ct_Peer peer_{dicts_, out_};
};

// A return of 0 is a refusal. Case does not matter in the application or the topic, and a window
// that asks again for its topic gets the server it already has.
TEST_F(Peer, InitiatesAreAnsweredOnlyForOurApplicationAndTopics) {
  const HWND main = peer_.Initiate(kFrame, "Vandelix", "BackgroundSearch");
  EXPECT_NE(main, 0);
  EXPECT_EQ(peer_.Initiate(kFrame, "VANDELIX", "backgroundsearch"), main) << "the same window keeps its server";
  const HWND import = peer_.Initiate(kDialog, "Vandelix", "CorvaneTerminologyImport");
  EXPECT_NE(import, 0);
  EXPECT_NE(import, main);
  EXPECT_EQ(peer_.Initiate(kDialog, "Vandelix", "CorvaneTerminologyImport"), import);
  EXPECT_EQ(peer_.Initiate(kFrame, "Other", "BackgroundSearch"), 0);
  EXPECT_EQ(peer_.Initiate(kFrame, "Vandelix", "System"), 0);
  EXPECT_EQ(peer_.Initiate(0, "Vandelix", "BackgroundSearch"), 0);
  // Our own announcement comes back to us through the broadcast.
  EXPECT_EQ(peer_.Initiate(main, "Vandelix", "CorvaneTerminologyImport"), 0);
  // One for the frame and one for the dialog: neither the two repeated initiates nor the four
  // refused ones left a conversation behind.
  EXPECT_EQ(peer_.ConversationCount(), 2u);
}

// The client reports ready with SEARCHNEXT 1, gets SEARCHNEXT back with the server's handle, and
// then posts its segment. SEGRESULT returns the same block handle: with low word 1 and the marked
// row, or with low word 0 and no bytes when there is no term or the row is bad. The bad row has
// 0xFFFF as its capacity, far beyond its 4092-byte block. Requests from a window that is not the
// client get no post.
TEST_F(Peer, BackgroundSearchCycle) {
  const HWND s = OpenMain();
  const std::vector<uint8_t> row = FlatRow("Unplug the power cable.");
  std::vector<uint8_t> marked = row;
  // The expected row comes from the same marking code and dictionaries, so this test covers the
  // row's way through the peer, not which characters are marked.
  dicts_.MarkFlatRow(marked.data(), marked.size());
  const std::string rowIn(row.begin(), row.end());
  const std::string rowOut(marked.begin(), marked.end());
  const std::vector<uint8_t> plain = FlatRow("Nothing to find here.");
  Run(s, {
      {"segment ready", TLM_SEARCHNEXT, kSource, 1, false, {}, 1, {{kSource, TLM_SEARCHNEXT, s, 0, {}}}, {}},
      {"ready again before the segment came", TLM_SEARCHNEXT, kSource, 1, false, {}, 1,
       {{kSource, TLM_SEARCHNEXT, s, 0, {}}}, {}},
      {"the segment", TLM_SEGMENT, kSource, MAKELONG(1, kBlock0), false, rowIn, 0,
       {{kSource, TLM_SEGRESULT, s, MAKELONG(1, kBlock0), rowOut}}, {}},
      {"ready", TLM_SEARCHNEXT, kSource, 1, false, {}, 1, {{kSource, TLM_SEARCHNEXT, s, 0, {}}}, {}},
      {"a segment without terms", TLM_SEGMENT, kSource, MAKELONG(1, kBlock0), false,
       std::string(plain.begin(), plain.end()), 0, {{kSource, TLM_SEGRESULT, s, MAKELONG(0, kBlock0), {}}}, {}},
      {"a row that does not check out", TLM_SEGMENT, kSource, MAKELONG(1, kBlock0), false, "\x01\x00\xFF\xFF"s, 0,
       {{kSource, TLM_SEGRESULT, s, MAKELONG(0, kBlock0), {}}}, {}},
      {"a segment from another window", TLM_SEGMENT, kOtherSource, MAKELONG(1, kBlock0), false, rowIn, 0, {}, {}},
      {"ready from another window", TLM_SEARCHNEXT, kOtherSource, 1, false, {}, 0, {}, {}},
      {"the client gives up", TLM_SEARCHNEXT, kSource, 0, true, {}, 1, {}, {}},
      {"ready after giving up", TLM_SEARCHNEXT, kSource, 1, false, {}, 1, {{kSource, TLM_SEARCHNEXT, s, 0, {}}}, {}},
  });
  // Only the row with the impossible capacity counts as bad; the row without terms does not. The
  // dropped segment is the one from kOtherSource, whose SEARCHNEXT is refused with 0 but not
  // counted here.
  EXPECT_EQ(peer_.Counters().badRows, 1);
  EXPECT_EQ(peer_.Counters().droppedSegments, 1);
}

// The steps build on each other. A lookup answer is a run of NUL-ended strings closed by an empty
// one, so "Leitung", once added to "cable", shows up behind "Kabel". TLM_STOP goes to the frame
// only when the dictionary changed: a known pair or one with an empty side is accepted with 1 but
// posts nothing. The s suffix on the literals matters, as it keeps the NULs inside them.
TEST_F(Peer, LookupsTermsAndAlternatives) {
  const HWND s = OpenMain();
  Run(s, {
      {"lookup", TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, "Devices\0"s, 1, {}, "Gerät\0\0"s},
      {"lookup of an unknown word", TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, "banana\0"s, 1, {}, "\0"s},
      {"a lookup without its block", TLM_LOOKUP, kSource, 0, true, {}, 0, {}, {}},
      {"a new pair", TLM_ADDPAIR, kSource, MAKELONG(0, kBlock2), false, "cable\0Leitung\0MANUAL.17\0\0"s, 1,
       {{kFrame, TLM_STOP, s, 0, {}}}, {}},
      {"the same pair again", TLM_ADDPAIR, kSource, MAKELONG(0, kBlock2), false, "Cable\0Leitung\0\0"s, 1, {}, {}},
      {"a pair with an empty side", TLM_ADDPAIR, kSource, MAKELONG(0, kBlock2), false, "cable\0\0\0"s, 1, {}, {}},
      {"both translations", TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, "cable\0"s, 1, {}, "Kabel\0Leitung\0\0"s},
      {"a new entry, three strings", TLM_NEWENTRY, kSource, MAKELONG(0, kBlock2), false,
       "\x02" "mains plug\0Netzstecker\0MANUAL.4\0\0"s, 1, {{kFrame, TLM_STOP, s, 0, {}}}, {}},
      {"its translation", TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, "mains plugs\0"s, 1, {}, "Netzstecker\0\0"s},
      {"a new entry without a target", TLM_NEWENTRY, kSource, MAKELONG(0, kBlock2), false,
       "\x02" "switch\0\0MANUAL.3\0\0"s, 1, {{kFrame, TLM_STOP, s, 0, {}}}, {}},
      {"which has no translation yet", TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, "switch\0"s, 1, {}, "\0"s},
      {"alternatives of a term", TLM_ALTERNATIVE, kSource, MAKELONG(0, kBlock2), false, "power cable\0"s, 1,
       {{kSource, TLM_TERMCHOSEN, s, MAKELONG(0, kBlock2), "Netzkabel\0"s}}, {}},
      {"alternatives of the terms in a text", TLM_ALTERNATIVE, kSource, MAKELONG(0, kBlock2), false,
       "Check the display first.\0"s, 1, {{kSource, TLM_TERMCHOSEN, s, MAKELONG(0, kBlock2), "Anzeige\0"s}}, {}},
      {"no alternative", TLM_ALTERNATIVE, kSource, MAKELONG(0, kBlock2), false, "banana\0"s, 1, {}, {}},
      {"show a term", TLM_SHOWTERM, kSource, MAKELONG(0, kBlock2), false, " device \0"s, 1, {}, {}},
      {"come to the front", TLM_SHOWTERM, kSource, 0, false, {}, 1, {}, {}},
  });
  // The blanks around the term are gone, and the later TLM_SHOWTERM without a block did not clear
  // it. That request alone counts as a front request.
  EXPECT_EQ(peer_.LastShownTerm(), "device");
  EXPECT_EQ(peer_.FrontRequests(), 1);
  // The chooser returns an index into the candidates. For "cable" these are "Kabel" and "Leitung",
  // so 2 - 1 = 1 picks "Leitung".
  peer_.SetAlternativeChooser([](const std::vector<std::string>& c) { return c.size() - 1; });
  Run(s, {{"the chooser picks the last", TLM_ALTERNATIVE, kSource, MAKELONG(0, kBlock2), false, "cable\0"s, 1,
           {{kSource, TLM_TERMCHOSEN, s, MAKELONG(0, kBlock2), "Leitung\0"s}}, {}}});
}

// The sizes cover a block of exactly the link's 4092 bytes, a smaller one where the block is the
// limit, and a larger one where the 4092 bytes still are.
TEST_F(Peer, AnswersStayInsideTheirBlockAndSaySoWhenCut) {
  const HWND s = OpenMain();
  ct_TermBase& b = *dicts_.First();
  const int64_t id = b.FindEntry("display");
  // The names run from 100 to 399, so each has 16 + 3 characters and takes 20 bytes with its NUL.
  // With "Anzeige" from the fixture the entry has 301 translations.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(b.AddTarget(id, "Anzeigevariante " + std::to_string(100 + i)));
  ASSERT_TRUE(b.AddTarget(b.AddEntry("long", {}, true), std::string(5000, 'L')));
  for (std::size_t size : {std::size_t{4092}, std::size_t{100}, std::size_t{0xFFF6}}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> block = TextBlock("display", size);
    // Everything behind "display" and its NUL becomes 0xEE. A closing empty string is then found
    // only if the peer wrote it, and a write past the limit can be seen.
    std::fill(block.begin() + 8, block.end(), 0xEE);
    ASSERT_EQ(peer_.Handle({s, TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, block}), 1);
    // Whole strings, then the empty one, inside the block and the link's 4092 bytes.
    const std::size_t room = std::min<std::size_t>(size, 4092);
    std::size_t at = 0;
    std::vector<std::string> strings;
    // Steps from string to string until the empty one that closes the list. For a block of 100
    // bytes, 8 for "Anzeige" and 4 times 20 make 88, so the loop ends there.
    while (at < room && block[at] != 0) {
      const auto* p = reinterpret_cast<const char*>(block.data()) + at;
      strings.emplace_back(p);
      at += strings.back().size() + 1;
    }
    ASSERT_LT(at, room);
    EXPECT_EQ(block[at], 0);
    EXPECT_EQ(strings.front(), "Anzeige");
    // Translations keep the order in which they were added, and the cut takes them from the end:
    // the string at index 1 is variant 100.
    for (std::size_t i = 1; i < strings.size(); ++i) EXPECT_EQ(strings[i], "Anzeigevariante " + std::to_string(99 + i));
    EXPECT_LT(strings.size(), 301u);
    if (size > 4092) {
      EXPECT_EQ(block[4092], 0xEE) << "nothing written behind the link's text block";
    }
  }
  // 4092 bytes hold "Anzeige" and 204 variants of 20 bytes each.
  EXPECT_EQ(peer_.Counters().cutAnswers, 3);
  // "Anzeige" takes 8 bytes and 204 variants take 4080, which leaves 4 of 4092: enough for the
  // closing NUL but not for another variant. 301 - 205 = 96 are left out.
  EXPECT_NE(std::find(out_.log.begin(), out_.log.end(), "lookup answer cut: 96 translations left out"), out_.log.end());
  // A translation longer than the block: no string fits, the answer is empty.
  std::vector<uint8_t> block = TextBlock("long");
  ASSERT_EQ(peer_.Handle({s, TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, block}), 1);
  // A lookup leaves out a translation that does not fit rather than shortening it, unlike the
  // chosen alternative below.
  EXPECT_EQ(block[0], 0);
  // The chosen alternative is cut to the block with its NUL.
  out_.posted.clear();
  std::vector<uint8_t> text = TextBlock("long");
  peer_.Handle({s, TLM_ALTERNATIVE, kSource, MAKELONG(0, kBlock2), false, text});
  ASSERT_EQ(out_.posted.size(), 1u);
  EXPECT_EQ(out_.posted[0].block.size(), 4092u);
  EXPECT_EQ(out_.posted[0].block.back(), 0);
  // Of the 5000 letters 4091 remain, since the last of the 4092 bytes is the NUL.
  EXPECT_EQ(std::count(out_.posted[0].block.begin(), out_.posted[0].block.end(), 'L'), 4091);
}

// The wParam of TLM_SPELLGRANT is the verdict, 1 for lent and 0 for refused, and not the server's
// handle as in the search messages. A refusal is posted too, so the asking window is not left
// waiting.
TEST_F(Peer, TheSpellerIsLentToOneWindowAtATime) {
  const HWND s = OpenMain();
  Run(s, {
      {"request", TLM_SPELLREQUEST, kSource, 0, false, {}, 1, {{kSource, TLM_SPELLGRANT, 1, 0, {}}}, {}},
      {"second request while lent", TLM_SPELLREQUEST, kSource, 0, false, {}, 1, {{kSource, TLM_SPELLGRANT, 0, 0, {}}}, {}},
      {"release", TLM_SPELLRELEASE, 0, 0, true, {}, 1, {}, {}},
      // Without a client the answer goes to the frame, so the wait ends.
      {"request without a client", TLM_SPELLREQUEST, 0, 0, false, {}, 1, {{kFrame, TLM_SPELLGRANT, 1, 0, {}}}, {}},
  });
  // The last request came after the release and was granted, so the speller is out again at the
  // end.
  EXPECT_TRUE(peer_.SpellerLent());
}

// Here one window is both the partner of the conversation and its client. A segment that is sent,
// not posted, is marked in the caller's block and answered by the return value 1, with no
// SEGRESULT.
TEST_F(Peer, TheCompareKeepsItsOwnClientAndMarksWhereTheRowLies) {
  const HWND main = OpenMain();
  const HWND cmp = peer_.Initiate(kCompare, "Vandelix", "BackgroundSearch");
  ASSERT_NE(cmp, main);
  const std::vector<uint8_t> row = FlatRow("the device");
  std::vector<uint8_t> marked = row;
  dicts_.MarkFlatRow(marked.data(), marked.size());
  Run(cmp, {
      {"set client", TLM_SETCLIENT, kCompare, MAKELONG(0, kCompare), true, {}, 1, {}, {}},
      {"resume", TLM_RESUME, kCompare, 0, true, {}, 1, {}, {}},
      {"marking", TLM_MARKING, kCompare, 1, true, {}, 1, {}, {}},
      {"busy", TLM_BUSY, kCompare, 0, true, {}, 1, {}, {}},
      {"option", TLM_OPTION, kCompare, 0, true, {}, 1, {}, {}},
      {"sent segment", TLM_SEGMENT, kCompare, MAKELONG(1, 0x70), true, std::string(row.begin(), row.end()), 1, {},
       std::string(marked.begin(), marked.end())},
      {"lookup", TLM_LOOKUP, kCompare, MAKELONG(0, 0x70), true, "device\0"s, 1, {}, "Gerät\0\0"s},
  });
  const ct_Conversation* c = peer_.Conversation(cmp);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->compare);
  EXPECT_EQ(c->marking, 1);
  EXPECT_EQ(c->busy, 0);
  // The background search still serves its own client.
  EXPECT_EQ(peer_.Conversation(main)->client, kSource);
  // The compare's TLM_SETCLIENT and TLM_BUSY belong to its own conversation; the main one still
  // answers kSource with its own server handle.
  Run(main, {{"main ready", TLM_SEARCHNEXT, kSource, 1, false, {}, 1, {{kSource, TLM_SEARCHNEXT, main, 0, {}}}, {}}});
}

// Covers the end that comes from the peer. With the exit flag set, ShouldExit stays false while
// conversations are open and turns true once Shutdown has removed them.
TEST_F(Peer, DisconnectAndOwnEnd) {
  peer_.SetExitWithLastConversation(true);
  const HWND main = OpenMain();
  const HWND cmp = peer_.Initiate(kCompare, "Vandelix", "BackgroundSearch");
  const HWND imp = peer_.Initiate(kDialog, "Vandelix", "CorvaneTerminologyImport");
  Run(cmp, {{"compare", TLM_MARKING, kCompare, 1, true, {}, 1, {}, {}}});
  EXPECT_FALSE(peer_.ShouldExit());
  peer_.Shutdown();
  // The last Run cleared the recorder and its step posted nothing, so these three come from
  // Shutdown, one for each conversation.
  ASSERT_EQ(out_.posted.size(), 3u);
  std::vector<std::tuple<HWND, UINT, WPARAM>> posted;
  for (const ct_Posted& p : out_.posted) posted.emplace_back(p.to, p.message, p.wParam);
  // The editor's frame is told by TLM_LINKCLOSED, the compare and the import dialog by
  // WM_DDE_TERMINATE. The order is left open, hence the search through the list.
  EXPECT_NE(std::find(posted.begin(), posted.end(), std::make_tuple(kFrame, TLM_LINKCLOSED, main)), posted.end());
  EXPECT_NE(std::find(posted.begin(), posted.end(), std::make_tuple(kCompare, UINT{WM_DDE_TERMINATE}, cmp)), posted.end());
  EXPECT_NE(std::find(posted.begin(), posted.end(), std::make_tuple(kDialog, UINT{WM_DDE_TERMINATE}, imp)), posted.end());
  EXPECT_EQ(peer_.ConversationCount(), 0u);
  EXPECT_TRUE(peer_.ShouldExit());
}

// Covers the end that comes from the editor. After the terminate the server handle is forgotten
// and reported as closed; a late request then returns 0 and leaves its block as it was.
TEST_F(Peer, TheEditorsDisconnectEndsTheConversation) {
  peer_.SetExitWithLastConversation(true);
  const HWND s = OpenMain();
  Run(s, {{"closing", TLM_CLOSING, 0, 0, false, {}, 1, {}, {}},
          {"closed", TLM_CLOSED, 0, 0, false, {}, 1, {}, {}},
          {"terminate", WM_DDE_TERMINATE, 0, 0, false, {}, 0, {}, {}}});
  EXPECT_EQ(peer_.Conversation(s), nullptr);
  EXPECT_EQ(out_.closed, std::vector<HWND>{s});
  EXPECT_TRUE(peer_.ShouldExit());
  // A message for the forgotten window is dropped.
  Run(s, {{"late lookup", TLM_LOOKUP, kSource, MAKELONG(0, kBlock1), true, "device\0"s, 0, {}, "device\0"s}});
  peer_.Shutdown();
  EXPECT_TRUE(out_.posted.empty()) << "nobody is left to tell";
}

// Adds a scratch directory and an open import conversation. The process id in the name keeps test
// programs running side by side apart, and removing the directory first clears what an aborted run
// left.
class PeerImport : public Peer {
 protected:
  void SetUp() override {
    Peer::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("vandelix_import_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    server_ = peer_.Initiate(kDialog, "Vandelix", "CorvaneTerminologyImport");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Builds four steps per term: begin, head, term, end. Head and term carry the same running
  // number from 0. The term at index k therefore has its end step at 4 * k + 3, which the write
  // error test relies on.
  std::vector<ct_Step> Entries(std::initializer_list<const char*> terms) {
    std::vector<ct_Step> steps;
    long i = 0;
    for (const char* t : terms) {
      const std::string n = std::to_string(i++);
      steps.push_back({"entry begin", TLM_ENTRYBEGIN, kDialog, 0, true, {}, 1, {}, {}});
      steps.push_back({"head", TLM_ENTRYHEAD, kDialog, MAKELONG(0, kBlock2), true, n + ";[];;;;;;;;", 1, {}, {}});
      steps.push_back({"term", TLM_ENTRYTERM, kDialog, MAKELONG(0, kBlock2), true,
                       n + ";[DEU];" + t + ";;;;;;;;;;;;;;;;", 1, {}, {}});
      steps.push_back({"entry end", TLM_ENTRYEND, kDialog, 0, true, {}, 1, {}, {}});
    }
    return steps;
  }
  // Starts an import and names its file. The expected lParam is 1 when the file was accepted and 0
  // when it was refused. The NUL added to the path also makes an empty path a real block, which
  // Run would otherwise leave out.
  void Begin(const std::string& path, LPARAM answer) {
    Run(server_, {{"begin", TLM_IMPORTBEGIN, kDialog, 0x12345678, true, {}, 1, {}, {}},
                  {"file", TLM_IMPORTFILE, kDialog, MAKELONG(0, kBlock2), false, path + '\0', 1,
                   {{kDialog, TLM_IMPORTFILE, server_, answer, {}}}, {}}});
  }

  std::filesystem::path dir_;
  HWND server_ = 0;
};

// Four terms come in but two entries result: the second "Netzkabel" is a duplicate and the last
// term is only blanks. All four are still acknowledged with 1.
TEST_F(PeerImport, TermsOfAListBecomeSourceEntries) {
  const std::string path = (dir_ / "terms.vlq").string();
  Begin(path, 1);
  Run(server_, Entries({"Netzkabel", "Anzeige", "Netzkabel", "  "}));
  Run(server_, {{"end", TLM_IMPORTEND, kDialog, 0, false, {}, 1, {{kDialog, TLM_IMPORTDONE, server_, 0, {}}}, {}}});
  ct_TermBase b;
  ASSERT_TRUE(b.Open(path, false)) << b.Error();
  EXPECT_EQ(b.CountEntries(), 2);
  EXPECT_TRUE(b.HasSource("netzkabel"));
  EXPECT_TRUE(b.HasSource("anzeige"));
  // A second import through the same conversation.
  Begin(path, 1);
  Run(server_, Entries({"Stecker"}));
  Run(server_, {{"end", TLM_IMPORTEND, kDialog, 0, false, {}, 1, {{kDialog, TLM_IMPORTDONE, server_, 0, {}}}, {}}});
  // The base opened above stays open during the second import and still sees the new entry: 2 + 1
  // = 3.
  EXPECT_EQ(b.CountEntries(), 3);
}

TEST_F(PeerImport, AFileThatMayNotBeOpenedIsRefusedAndTheEndStillAnswered) {
  const std::string target = (dir_ / "real.vlq").string();
  std::filesystem::create_directories(dir_ / "folder.vlq");
  { ct_TermBase b; ASSERT_TRUE(b.Open(target, true)); }
  std::filesystem::create_symlink(target, dir_ / "link.vlq");
  std::FILE* f = std::fopen((dir_ / "junk.vlq").c_str(), "w");
  std::fputs("this is no database, only some text that is long enough to be read as a header", f);
  std::fclose(f);
  // In order: a wrong extension, a directory, a symbolic link to a real base, a missing directory,
  // a file that is no database, and an empty path.
  const std::string refused[] = {
      (dir_ / "terms.txt").string(), (dir_ / "folder.vlq").string(), (dir_ / "link.vlq").string(),
      (dir_ / "missing" / "terms.vlq").string(), (dir_ / "junk.vlq").string(), "",
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    Begin(path, 0);
    // After a refusal the entries are still acknowledged and the end is still answered, so the
    // dialog can finish its sequence.
    Run(server_, Entries({"Netzkabel"}));
    Run(server_, {{"end", TLM_IMPORTEND, kDialog, 0, false, {}, 1, {{kDialog, TLM_IMPORTDONE, server_, 0, {}}}, {}}});
  }
  ct_TermBase b;
  ASSERT_TRUE(b.Open(target, false));
  // The link was not followed: the base it points to has gained no entry.
  EXPECT_EQ(b.CountEntries(), 0);
}

// The import must be one transaction: entries stored before the failure have to vanish too, while
// the one that was there before stays.
TEST_F(PeerImport, AWriteErrorCancelsAndNothingStays) {
  const std::string path = (dir_ / "full.vlq").string();
  {
    ct_TermBase b;
    ASSERT_TRUE(b.Open(path, true));
    ASSERT_TRUE(b.AddEntry("Anzeige", {}, false));
  }
  // A base that refuses the third entry, as a full disk would.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // A trigger is stored in the database file, so it also acts on the connection the peer opens
  // later. RAISE(ABORT) undoes only the failing statement; taking back the earlier entries is left
  // to the peer.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER full BEFORE INSERT ON entry WHEN (SELECT count(*) FROM entry) >= 3 "
                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  Begin(path, 1);
  std::vector<ct_Step> steps = Entries({"Netzkabel", "Stecker", "Taste", "Schalter"});
  // With "Anzeige" already there, "Netzkabel" and "Stecker" bring the count to 3 and "Taste" is
  // refused. Its end step is 4 * 2 + 3 = 11, where the cancel is posted. The steps of "Schalter"
  // after it post nothing.
  steps[11].posts = {{kDialog, TLM_IMPORTCANCEL, server_, 0, {}}};
  Run(server_, steps);
  Run(server_, {{"end", TLM_IMPORTEND, kDialog, 0, false, {}, 1, {{kDialog, TLM_IMPORTDONE, server_, 0, {}}}, {}}});
  ct_TermBase b;
  ASSERT_TRUE(b.Open(path, false));
  EXPECT_EQ(b.CountEntries(), 1) << "the cancelled import is rolled back whole";
}

// The file is open as a dictionary and is written through the import as well. The dialog gets its
// answer first, then the frame gets TLM_STOP with the search conversation's handle. The final
// search shows that the loaded dictionary knows the new term.
TEST_F(PeerImport, ImportIntoADictionaryInUseRestartsTheSearches) {
  const std::string path = (dir_ / "inuse.vlq").string();
  std::string error;
  ASSERT_TRUE(dicts_.Add(path, true, error)) << error;
  const HWND main = OpenMain();
  Begin(path, 1);
  Run(server_, Entries({"Bildschirm"}));
  Run(server_, {{"end", TLM_IMPORTEND, kDialog, 0, false, {}, 1,
                 {{kDialog, TLM_IMPORTDONE, server_, 0, {}}, {kFrame, TLM_STOP, main, 0, {}}}, {}}});
  EXPECT_EQ(dicts_.FindTerms("der bildschirm").size(), 1u);
}

// The order is begin, file, entries, end. Out of order, entries are acknowledged but go nowhere,
// the end still gets its answer, and a file is refused without being created.
TEST_F(PeerImport, EntriesWithoutAnOpenFileAreIgnored) {
  Run(server_, Entries({"Netzkabel"}));
  Run(server_, {{"end without begin", TLM_IMPORTEND, kDialog, 0, false, {}, 1,
                 {{kDialog, TLM_IMPORTDONE, server_, 0, {}}}, {}}});
  // A file named before the import began is refused.
  Run(server_, {{"file before begin", TLM_IMPORTFILE, kDialog, MAKELONG(0, kBlock2), false,
                 (dir_ / "x.vlq").string() + '\0', 1, {{kDialog, TLM_IMPORTFILE, server_, 0, {}}}, {}}});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.vlq"));
}

}  // namespace
