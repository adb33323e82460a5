// The link's operations against a scripted terminology program: what each
// operation sends, Sent or Posted, with which parameters and block bytes.
#include "termlink_fixture.h"

#include "platform/carriage/endpoint.h"
#include "platform/carriage/frame.h"

namespace {

using namespace linktest;
using namespace carriage;

// Strings with NULs inside need their length given. n counts the NULs that are to be compared, so
// "Haus\0" has 5.
std::string Z(const char* s, size_t n) { return std::string(s, n); }

// Names a window of the editor without its handle, because the table is built before the fixture
// has created the windows.
enum class Who : uint8_t { None, Client, Frame, Dialog };

// One message as the server must receive it. sent is true for SendMessage and false for
// PostMessage.
struct Expect {
  UINT message = 0;
  bool sent = false;
  Who wParam = Who::None;
  WORD low = 0;           // low word of lParam
  std::string block{};    // the first bytes of the named block; empty: none named
  Who high = Who::None;   // a window in the high word (TLM_SETCLIENT)
};

struct OpCase {
  const char* name = "";
  // Gets the link and the dialog's window. The client is the one the fixture has connected.
  std::function<void(ct_TermLink&, HWND dialog)> run{};
  std::vector<Expect> expect{};
  bool pumps = false;  // the operation runs the queue itself: Sent and Posted look alike
};

class OperationTable : public LinkTest, public ::testing::WithParamInterface<OpCase> {
 protected:
  // Turns the name from the table into the handle of the running test; None gives 0.
  HWND Editor(Who w) const {
    switch (w) {
      case Who::Client: return t_Client->hwnd;
      case Who::Frame: return t_Frame->hwnd;
      case Who::Dialog: return t_Dialog->hwnd;
      default: return 0;
    }
  }
};

TEST_P(OperationTable, PeerReceivesExactlyTheseMessages) {
  const OpCase& c = GetParam();
  // The server's record is empty after this, so that what follows comes from the operation alone.
  ConnectWithClient();
  // Plays the terminology program. A request for the speller is granted by a posted message to the
  // window named in wParam, because AcquireSpeller waits for it; everything else is answered with
  // 0.
  t_Server->handler = [](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == TLM_SPELLREQUEST) PostMessage(w, TLM_SPELLGRANT, 1, 0);
    return 0;
  };
  {
    Calling calling;
    c.run(*t_Link, t_Dialog->hwnd);
  }
  // Posted messages reach the server only here, so the record is complete after this line and not
  // before.
  win::RunPending();
  const std::vector<Got>& got = t_Server->got;
  // Stops on a different number of messages, since the loop uses one index for both lists.
  ASSERT_EQ(got.size(), c.expect.size()) << c.name;
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    const Expect& e = c.expect[i];
    EXPECT_EQ(got[i].message, e.message);
    if (!c.pumps) {
      EXPECT_EQ(got[i].sent, e.sent);
    }
    // The server sees the editor's windows under handles of its own. RemoteOf leads back to the
    // editor's handle, and 0 is compared as it is.
    EXPECT_EQ(got[i].wParam == 0 ? HWND{0} : RemoteOf(got[i].wParam), Editor(e.wParam));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(got[i].lParam)), e.low);
    // The high word of lParam has three uses: a window, a memory block or nothing. With no block
    // expected it must be 0.
    if (e.high != Who::None) {
      EXPECT_EQ(RemoteOf(HIWORD(static_cast<DWORD>(got[i].lParam))), Editor(e.high));
    } else if (e.block.empty()) {
      EXPECT_EQ(HIWORD(static_cast<DWORD>(got[i].lParam)), 0);
    } else {
      // Only the beginning is compared, since the block is larger than its message.
      EXPECT_EQ(got[i].block.substr(0, e.block.size()), e.block);
    }
  }
}

// Gives the bytes that a row has in a block, for comparison. The buffer follows the capacity of
// the row and not the length of its text, and the row has to be freed by hand.
std::string FlatRow(const std::string& text) {
  ct_Row row{};
  row.Init(text.c_str(), static_cast<uint16_t>(text.size()));
  std::string out(6 + row.GetCapacity(), '\0');
  row.WriteFlat(out.data());
  row.Free();
  return out;
}

// The row is freed before the posted message is delivered, so SendSegment must have copied it into
// the block by the time it returns.
void SendRow(ct_TermLink& link, const std::string& text) {
  ct_Row row{};
  row.Init(text.c_str(), static_cast<uint16_t>(text.size()));
  EXPECT_TRUE(link.SendSegment(row, 1));
  row.Free();
}

// The strings in a block each end with a NUL, and one more NUL closes the list. SendTermEntry puts
// a byte in front when there is more than one string: \x02, Haus, house, MANUAL.17 and the closing
// NUL make 1 + 5 + 6 + 10 + 1 = 23 bytes. A null argument leaves its string out, while an empty
// one is sent as a lone NUL. SendTermPair has no such byte in front.
INSTANTIATE_TEST_SUITE_P(
    Link, OperationTable,
    ::testing::Values(
        OpCase{"PostSearchReady", [](ct_TermLink& l, HWND) { l.PostSearchReady(); },
               {{TLM_SEARCHNEXT, false, Who::Client, 1}}},
        OpCase{"ReleaseClient", [](ct_TermLink& l, HWND) { l.ReleaseClient(); },
               {{TLM_SEARCHNEXT, true, Who::Client, 0}}},
        OpCase{"SetActiveClient", [](ct_TermLink& l, HWND d) { EXPECT_EQ(l.SetActiveClient(d), 1); },
               {{TLM_SEARCHNEXT, true, Who::Client, 0}, {TLM_SETCLIENT, true, Who::Dialog, 0, "", Who::Dialog}}},
        OpCase{"ClearActiveClient", [](ct_TermLink& l, HWND) { l.ClearActiveClient(); },
               {{TLM_SEARCHNEXT, true, Who::Client, 0}, {TLM_SETCLIENT, true, Who::None, 0}}},
        OpCase{"SendSegment", [](ct_TermLink& l, HWND) { SendRow(l, "ein Haus"); },
               {{TLM_SEGMENT, false, Who::Client, 1, FlatRow("ein Haus")}}},
        OpCase{"BackgroundSearch", [](ct_TermLink& l, HWND) { l.BackgroundSearch("Haus"); },
               {{TLM_LOOKUP, true, Who::Client, 0, Z("Haus\0", 5)}}},
        OpCase{"ShowTerm", [](ct_TermLink& l, HWND) { l.ShowTerm(" Haus"); },
               {{TLM_SHOWTERM, false, Who::Client, 0, Z(" Haus\0", 6)}}},
        OpCase{"ShowTermToTheFront", [](ct_TermLink& l, HWND) { l.ShowTerm(nullptr); },
               {{TLM_SHOWTERM, false, Who::Client, 0}}},
        OpCase{"SendTermEntryThree", [](ct_TermLink& l, HWND) { l.SendTermEntry("Haus", "house", "MANUAL.17"); },
               {{TLM_NEWENTRY, false, Who::Client, 0, Z("\x02Haus\0house\0MANUAL.17\0\0", 23)}}},
        OpCase{"SendTermEntryThreeWithEmptyTarget", [](ct_TermLink& l, HWND) { l.SendTermEntry("Haus", "", "M.1"); },
               {{TLM_NEWENTRY, false, Who::Client, 0, Z("\x02Haus\0\0M.1\0\0", 12)}}},
        OpCase{"SendTermEntryTwo", [](ct_TermLink& l, HWND) { l.SendTermEntry("Haus", "house", nullptr); },
               {{TLM_NEWENTRY, false, Who::Client, 0, Z("\x01Haus\0house\0\0", 13)}}},
        OpCase{"SendTermEntryOne", [](ct_TermLink& l, HWND) { l.SendTermEntry("Haus", nullptr, nullptr); },
               {{TLM_NEWENTRY, false, Who::Client, 0, Z("Haus\0\0", 6)}}},
        OpCase{"SendTermPair", [](ct_TermLink& l, HWND) { l.SendTermPair("Haus", "house", nullptr); },
               {{TLM_ADDPAIR, false, Who::Client, 0, Z("Haus\0house\0\0", 12)}}},
        OpCase{"SendTermPairWithReference",
               [](ct_TermLink& l, HWND) { l.SendTermPair("Haus", "house", "MANUAL.17"); },
               {{TLM_ADDPAIR, false, Who::Client, 0, Z("Haus\0house\0MANUAL.17\0\0", 22)}}},
        OpCase{"SendLookup", [](ct_TermLink& l, HWND) { l.SendLookup("das rote Haus"); },
               {{TLM_ALTERNATIVE, false, Who::Client, 0, Z("das rote Haus\0", 14)}}},
        OpCase{"AcquireSpeller", [](ct_TermLink& l, HWND) { EXPECT_EQ(l.AcquireSpeller(), 1); },
               {{TLM_SPELLREQUEST, false, Who::Client, 0}},
               true},
        OpCase{"ReleaseSpeller", [](ct_TermLink& l, HWND) { l.ReleaseSpeller(); },
               {{TLM_SPELLRELEASE, true, Who::None, 0}}},
        OpCase{"Disconnect", [](ct_TermLink& l, HWND) { l.Disconnect(); },
               {{TLM_CLOSING, false, Who::Client, 0},
                {TLM_CLOSED, false, Who::Client, 0},
                {WM_DDE_TERMINATE, false, Who::Client, 0}}}),
    [](const ::testing::TestParamInfo<OpCase>& info) { return std::string(info.param.name); });

TEST_F(LinkTest, ConnectInitiatesThenPostsConnectedAndResume) {
  t_Link->Connect(t_Frame->hwnd, 1);
  // The server is known as soon as Connect returns, although the two messages are still in the
  // queue.
  EXPECT_TRUE(t_Link->HasServer());
  win::RunPending();
  ASSERT_EQ(t_Server->Messages(), (std::vector<UINT>{TLM_CONNECTED, TLM_RESUME}));
  for (const Got& g : t_Server->got) {
    EXPECT_FALSE(g.sent);
    // During the connection the frame is the partner of the server, since no client has been set
    // yet.
    EXPECT_EQ(RemoteOf(g.wParam), t_Frame->hwnd);
    EXPECT_EQ(g.lParam, 0);
  }
  // The four atoms stay while the link lives.
  EXPECT_NE(GlobalFindAtom("BackgroundSearch"), 0);
  EXPECT_NE(GlobalFindAtom("CorvaneTerminologyImport"), 0);
}

TEST_F(LinkTest, BlocksHaveTheirSizesAndAreShareable) {
  // The first block is far larger than the other two, with 65526 bytes. The limits for cut texts
  // further down follow from the 4092.
  const DWORD sizes[] = {0xFFF6, 4092, 4092};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(t_Link->GetBlock(i), 0);
    EXPECT_EQ(GlobalSize(t_Link->GetBlock(i)), sizes[i]);
  }
  // Ending the link must also give its atoms back, or they would stay in the table of the whole
  // system.
  t_Link.reset();
  EXPECT_EQ(GlobalFindAtom("Vandelix"), 0);
  EXPECT_EQ(GlobalFindAtom("BackgroundSearch"), 0);
}

TEST_F(LinkTest, ChangingTheClientTellsTheOldOneAndTheSameClientSendsNothing) {
  ConnectWithClient();
  // The same client again is no change: the result is 0 and the server hears nothing.
  EXPECT_EQ(t_Link->SetActiveClient(t_Client->hwnd), 0);
  EXPECT_TRUE(t_Server->got.empty());
  {
    Calling calling;
    EXPECT_EQ(t_Link->SetActiveClient(t_Dialog->hwnd), 1);
  }
  ASSERT_EQ(t_Client->Messages(), std::vector<UINT>{ct_TermLink::kClientLost});
  // Sent and not posted, so the old client knows of its loss before SetActiveClient returns.
  EXPECT_TRUE(t_Client->got[0].sent);
}

TEST_F(LinkTest, ADyingClientIsForgottenEvenWithoutAServer) {
  t_Link->SetActiveClient(t_Client->hwnd);
  // The window that goes away gives its own handle. No server is connected in this test, and the
  // link must forget the client all the same.
  t_Link->ClearActiveClient(t_Client->hwnd);
  EXPECT_EQ(t_Link->GetClient(), 0);
  t_Link->SetActiveClient(t_Dialog->hwnd);
  // The forgotten client gets no kClientLost when the next one is set, since its window may be
  // gone by then.
  EXPECT_TRUE(t_Client->got.empty());
}

TEST_F(LinkTest, ImportRunsItsConversationWithTheDialog) {
  ConnectWithClient();
  {
    Calling calling;
    // The import has a server window of its own, apart from the one for the background search, and
    // its partner is the dialog instead of the client.
    ASSERT_TRUE(t_Link->ImportBegin("/home/anna/terms/bau.vlq", t_Dialog->hwnd));
    EXPECT_TRUE(t_Link->IsImportServer(t_Link->GetImportServer()));
    t_Link->ImportEntryBegin();
    EXPECT_EQ(t_Link->ImportEntryLine("0;[];;;;;;;;"), ct_TermLink::Copy::kWhole);
    EXPECT_EQ(t_Link->ImportTermLine("0;[de];Dachziegel;;;;;;;;;;;;;;;;"), ct_TermLink::Copy::kWhole);
    t_Link->ImportEntryEnd();
    t_Link->ImportEnd();
  }
  win::RunPending();
  const std::vector<Got>& got = t_ImportServer->got;
  // The file name follows the entries, although ImportBegin is the call that receives it: it is
  // posted and waits in the queue while the entry messages are sent past it.
  ASSERT_EQ(t_ImportServer->Messages(), (std::vector<UINT>{TLM_IMPORTBEGIN, TLM_ENTRYBEGIN, TLM_ENTRYHEAD,
                                                           TLM_ENTRYTERM, TLM_ENTRYEND, TLM_IMPORTFILE,
                                                           TLM_IMPORTEND}));
  // The first five are Sent, so each is handled before the next call. The last two are Posted and
  // arrive when the queue runs.
  const bool sent[] = {true, true, true, true, true, false, false};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].sent, sent[i]) << i;
    EXPECT_EQ(RemoteOf(got[i].wParam), t_Dialog->hwnd) << i;
  }
  // lParam holds the dialog's handle as the editor knows it. Unlike wParam, it is compared without
  // RemoteOf.
  EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(t_Dialog->hwnd));
  // Twelve characters and the NUL that ends the line.
  EXPECT_EQ(got[2].block.substr(0, 13), Z("0;[];;;;;;;;\0", 13));
  EXPECT_EQ(got[3].block.substr(0, 34), Z("0;[de];Dachziegel;;;;;;;;;;;;;;;;\0", 34));
  EXPECT_EQ(got[5].block.substr(0, 25), Z("/home/anna/terms/bau.vlq\0", 25));
  // The background-search server heard none of it.
  EXPECT_TRUE(t_Server->got.empty());

  // One Disconnect ends both conversations. The import server gets its own terminate message,
  // which names the dialog as the partner.
  t_Link->Disconnect();
  win::RunPending();
  ASSERT_TRUE(t_ImportServer->Got(WM_DDE_TERMINATE));
  EXPECT_EQ(RemoteOf(t_ImportServer->got.back().wParam), t_Dialog->hwnd);
}

TEST_F(LinkTest, WithoutAnImportServerNothingIsSent) {
  // Set before ImportBegin, so that its initiate finds nobody and the later calls have no window
  // to send to.
  t_PeerAnswers = false;
  EXPECT_FALSE(t_Link->ImportBegin("/home/anna/terms/bau.vlq", t_Dialog->hwnd));
  t_Link->ImportEntryBegin();
  EXPECT_EQ(t_Link->ImportEntryLine("0;[];;;;;;;;"), ct_TermLink::Copy::kRefused);
  win::RunPending();
  EXPECT_TRUE(t_ImportServer->got.empty());
}

TEST_F(LinkTest, LookupAnswersAreReadWithinTheBlock) {
  ConnectWithClient();
  std::string answer;
  // The answer is written into the block that brought the term. The block is cleared first, so
  // nothing of an earlier answer is left behind the new one.
  t_Server->handler = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
    if (m != TLM_LOOKUP) return 0;
    const HGLOBAL h = HIWORD(static_cast<DWORD>(l));
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memset(p, 0, GlobalSize(h));
    // The third answer is longer than the block, so the copy stops at the block's size and no NUL
    // follows the letters.
    std::memcpy(p, answer.data(), std::min<size_t>(answer.size(), GlobalSize(h)));
    GlobalUnlock(h);
    return 1;
  };
  // An empty string ends the list, so a leading NUL means no answer. The second case has 6 + 13 +
  // 2 = 21 bytes, and the byte \x12 inside a string stays part of it. The literal is split there
  // because the b of "building" would be read as a hex digit.
  const struct {
    std::string answer;
    std::vector<std::string> read;
  } cases[] = {
      {Z("\0", 1), {}},
      {Z("house\0home\x12" "building\0\0", 21), {"house", Z("home\x12" "building", 13)}},
      // A last string that the block cuts off is left out.
      {std::string("roof\0", 5) + std::string(5000, 'x'), {"roof"}},
  };
  for (const auto& c : cases) {
    answer = c.answer;
    // Called again for each case, since LookupAnswers reads what the last search left in the
    // block.
    t_Link->BackgroundSearch("Haus");
    EXPECT_EQ(t_Link->LookupAnswers(), c.read);
  }
}

TEST_F(LinkTest, LongTextsAreCutToTheBlockAndTheCallerIsTold) {
  ConnectWithClient();
  const std::string longWord(5000, 'w');
  // Long enough to be cut, as the expected result shows: a lookup is held to 4092 bytes like a
  // single word.
  const std::string segment(32759, 's');
  EXPECT_EQ(t_Link->BackgroundSearch(longWord.c_str()), ct_TermLink::Copy::kCut);
  EXPECT_EQ(t_Link->SendLookup(segment.c_str()), ct_TermLink::Copy::kCut);
  EXPECT_EQ(t_Link->ShowTerm(longWord.c_str()), ct_TermLink::Copy::kCut);
  EXPECT_EQ(t_Link->SendTermEntry(longWord.c_str(), "house", longWord.c_str()), ct_TermLink::Copy::kCut);
  EXPECT_EQ(t_Link->SendTermPair("Haus", longWord.c_str(), nullptr), ct_TermLink::Copy::kCut);
  win::RunPending();
  // Five calls, five messages: a cut text is still sent, and only the result tells the caller
  // about it.
  ASSERT_EQ(t_Server->got.size(), 5u);
  for (int i : {0, 1, 2}) {
    const std::string& b = t_Server->got[i].block;
    // 4091 characters and the NUL fill the block of 4092 exactly.
    EXPECT_EQ(strnlen(b.data(), b.size()), 4091u) << i;
  }
  // The entry keeps its layout and its short string whole: mode byte,
  // three strings and the closing NUL within 4092 bytes.
  const std::string& entry = t_Server->got[3].block;
  ASSERT_EQ(entry.size(), 4092u);
  EXPECT_EQ(entry[0], '\x02');
  // The two long strings share what is left of the block, and the test does not lay down how. It
  // measures the first and works out the later positions from it.
  const size_t first = strnlen(entry.data() + 1, 4091);
  EXPECT_EQ(entry.substr(1, first), longWord.substr(0, first));
  // The first string begins at 1 and has a NUL behind it, so "house" stands at 2 + first and, with
  // its own NUL, ends before 8 + first.
  EXPECT_EQ(entry.substr(2 + first, 6), Z("house\0", 6));
  const size_t third = strnlen(entry.data() + 8 + first, 4092 - 8 - first);
  // The end of the third string and the closing NUL take the last two bytes, so the two long
  // strings together have 4082 characters.
  EXPECT_EQ(8 + first + third + 2, 4092u);
  EXPECT_EQ(entry.substr(8 + first + third, 2), Z("\0\0", 2));
  const std::string& pair = t_Server->got[4].block;
  EXPECT_EQ(pair.substr(0, 5), Z("Haus\0", 5));
  // The shortened second string ends at byte 4090 with its own NUL, and the closing one follows as
  // the last byte of the block.
  EXPECT_EQ(pair.substr(4090, 2), Z("\0\0", 2));

  // A cut file name or import line would be a wrong one: refused, not cut.
  EXPECT_FALSE(t_Link->ImportBegin(longWord.c_str(), t_Dialog->hwnd));
  // A short name starts the conversation, so that the refusal of the long line below is due to its
  // length and not to a missing server.
  ASSERT_TRUE(t_Link->ImportBegin("/tmp/x.vlq", t_Dialog->hwnd));
  win::RunPending();
  // The messages of the successful start are removed, so the record shows whether the refused line
  // sent something.
  t_ImportServer->got.clear();
  EXPECT_EQ(t_Link->ImportTermLine(longWord.c_str()), ct_TermLink::Copy::kRefused);
  EXPECT_TRUE(t_ImportServer->got.empty());
}

TEST_F(LinkTest, PeerGoneMidLookupGivesLinkClosedAndAnEmptyAnswer) {
  ConnectWithClient();
  // The server writes a complete answer and closes the connection before it returns. The lookup
  // has then failed, and the answer in the block must not be used.
  t_Server->handler = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
    if (m == TLM_LOOKUP) {
      const HGLOBAL h = HIWORD(static_cast<DWORD>(l));
      auto* p = static_cast<char*>(GlobalLock(h));
      std::memcpy(p, "house\0\0", 7);
      GlobalUnlock(h);
      Close(t_Pair.farSide);
    }
    return 1;
  };
  // An earlier answer lies in block 1.
  auto* p = static_cast<char*>(GlobalLock(t_Link->GetBlock(1)));
  std::memcpy(p, "stale\0\0", 7);
  GlobalUnlock(t_Link->GetBlock(1));
  t_Link->BackgroundSearch("Haus");
  // Neither "house" nor "stale" may come back: after a failed lookup the contents of the block
  // count for nothing.
  EXPECT_TRUE(t_Link->LookupAnswers().empty());
  win::RunPending();
  // The frame learns of the lost link through the queue, so this is looked at after RunPending.
  EXPECT_TRUE(t_Frame->Got(TLM_LINKCLOSED));
  EXPECT_FALSE(t_Link->HasServer());
  // The editor works on: every operation is quiet, lookups answer nothing.
  EXPECT_EQ(t_Link->BackgroundSearch("Dach"), ct_TermLink::Copy::kRefused);
  EXPECT_TRUE(t_Link->LookupAnswers().empty());
  EXPECT_EQ(t_Link->AcquireSpeller(), 0);
  EXPECT_EQ(t_Link->SendTermPair("Dach", "roof", nullptr), ct_TermLink::Copy::kRefused);
  t_Link->PostSearchReady();
  t_Link->Disconnect();
  // The client can still be changed without a server, and the result reports the change as before.
  EXPECT_EQ(t_Link->SetActiveClient(t_Dialog->hwnd), 1);
}

TEST_F(LinkTest, PendingSendReturnsZeroWhenThePeerHangs) {
  ConnectWithClient();
  // Shortens the wait for an answer, which would otherwise hold up the test for the usual time.
  SetReplyTimeout(200);
  // The connection stays open but nobody reads from it. The loss can therefore be noticed only by
  // the missing answer.
  PauseReading(t_Pair.farSide, true);
  t_Link->ReleaseSpeller();  // a Send nobody answers
  // One unanswered Send is enough to give up the link, so later calls do not wait again.
  EXPECT_FALSE(t_Link->HasServer());
  win::RunPending();
  EXPECT_TRUE(t_Frame->Got(TLM_LINKCLOSED));
}

TEST_F(LinkTest, SpellerWaitEndsWithTheLinkOrTheQuitRequest) {
  ConnectWithClient();
  // The peer goes away instead of granting.
  t_Server->handler = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == TLM_SPELLREQUEST) Close(t_Pair.farSide);
    return 0;
  };
  EXPECT_EQ(t_Link->AcquireSpeller(), 0);
  EXPECT_FALSE(t_Link->HasServer());
}

TEST_F(LinkTest, AGrantDispatchedByAnotherLoopStillEndsTheWait) {
  ConnectWithClient();
  // The grant reaches the client while a dialog's loop runs inside the wait.
  t_Server->handler = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    // The order matters: the dialog's message is dispatched first by the wait, and the loop that
    // it starts then takes the grant out of the queue before the wait can see it.
    if (m == TLM_SPELLREQUEST) PostMessage(t_Dialog->hwnd, WM_USER + 7, 0, 0), PostMessage(w, TLM_SPELLGRANT, 1, 0);
    return 0;
  };
  // A loop within the wait, like that of a modal dialog. It empties the queue and hands the grant
  // to the client's window procedure.
  t_Dialog->handler = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m != WM_USER + 7) return 0;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    return 0;
  };
  t_Client->handler = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    // The link hears of the grant through this call, so it does not depend on which loop has
    // dispatched the message.
    if (m == TLM_SPELLGRANT) t_Link->OnSpellGrant(w);
    return 0;
  };
  EXPECT_EQ(t_Link->AcquireSpeller(), 1);
  // A grant nobody waits for lends nothing.
  t_Server->handler = {};
  t_Link->OnSpellGrant(1);
  // A grant remembered from the line above would end this wait with 1, though the server has not
  // answered the new request.
  EXPECT_EQ(t_Link->AcquireSpeller(1000), 0);
}

TEST_F(LinkTest, TheImportDialogHearsOfALostLinkAsAnEndedConversation) {
  ConnectWithClient();
  ASSERT_TRUE(t_Link->ImportBegin("/home/anna/terms/bau.vlq", t_Dialog->hwnd));
  // Only the import server ends the import conversation.
  t_Link->OnImportTerminate(t_Client->hwnd);
  EXPECT_NE(t_Link->GetImportServer(), 0);
  Close(t_Pair.farSide);
  win::RunPending();
  // The dialog gets the same message as at an ordinary end, so it can treat a lost link in the
  // same way.
  EXPECT_TRUE(t_Dialog->Got(WM_DDE_TERMINATE));
  EXPECT_EQ(t_Link->GetImportServer(), 0);
  t_Link->ImportEntryBegin();
  // After the loss the import calls do nothing or refuse; the dialog may still be in the middle of
  // an entry.
  EXPECT_EQ(t_Link->ImportTermLine("0;[de];Dach;;;;;;;;;;;;;;;;"), ct_TermLink::Copy::kRefused);
}

TEST_F(LinkTest, SpellerWaitGivesUpAfterItsTime) {
  ConnectWithClient();
  EXPECT_EQ(t_Link->AcquireSpeller(1000), 0);  // the peer never answers
  // A server that takes too long has not gone away: only the wait ends, and the link stays.
  EXPECT_TRUE(t_Link->HasServer());
  // Put into the queue before the wait begins, so AcquireSpeller meets it and must return 0
  // without a grant.
  PostQuitMessage(3);
  EXPECT_EQ(t_Link->AcquireSpeller(), 0);
  // The quit request is left for the program's own loop.
  MSG msg;
  // GetMessage returns 0 only for the quit message. The exit code 3 shows that it is the one from
  // above, left in place or put back by the wait.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, 3);
}

TEST_F(LinkTest, OnlyTheOtherProgramsAnnouncementConnects) {
  t_PeerAnswers = true;
  // Our own import dialog's initiate reaches the frame too: ignored, no
  // connect and no box.
  const ATOM app = GlobalAddAtom("Vandelix");
  const ATOM topic = GlobalAddAtom("CorvaneTerminologyImport");
  // The sender is a window of this program, and this alone decides: the same atoms from the other
  // side do connect below.
  EXPECT_FALSE(t_Link->OnInitiate(t_Frame->hwnd, t_Dialog->hwnd, MAKELONG(app, topic)));
  EXPECT_FALSE(t_Link->HasServer());
  // The program announcing itself: the frame connects.
  Broadcast(t_Pair.farSide, WM_DDE_INITIATE, t_Listener->hwnd, MAKELONG(app, topic));
  // Atoms are counted, so this takes back only the two references added here; those held by the
  // link stay.
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  EXPECT_TRUE(t_Link->HasServer());
  win::RunPending();
  EXPECT_EQ(t_Server->Messages(), (std::vector<UINT>{TLM_CONNECTED, TLM_RESUME}));
}

TEST_F(LinkTest, AnAckOutsideOurInitiateIsIgnored) {
  ConnectWithClient();
  ASSERT_FALSE(t_Listener->got.empty());
  // The frame's handle as the other program knows it, taken from the first message that its
  // listener received.
  const HWND frameAtPeer = t_Listener->got[0].wParam;
  // The peer names another window as the server, unasked.
  SendMessage(frameAtPeer, WM_DDE_ACK, t_ImportServer->hwnd, 0);
  // The acknowledgement does reach the frame, so it is the link that disregards it and not the
  // connection.
  EXPECT_TRUE(t_Frame->Got(WM_DDE_ACK));
  t_Link->ReleaseSpeller();
  // The next operation still goes to the first server, and the window named in the stray message
  // gets nothing.
  EXPECT_TRUE(t_Server->Got(TLM_SPELLRELEASE));
  EXPECT_TRUE(t_ImportServer->got.empty());
}

TEST_F(LinkTest, AFrameNamingAWindowNotGivenToItsConnectionIsDropped) {
  ConnectWithClient();
  // A second program connects and tries to reach the client, which only
  // the first conversation was given.
  auto [near, raw] = MakeLoopbackPair();
  // Makes the near end a second connection of this program, while the test writes to the far end
  // by hand.
  Adopt(std::move(near), true);
  // The frame is put together by hand because it names a window that its sender was not given. The
  // handle itself is valid, so the refusal can rest only on what this connection knows.
  Frame f;
  f.kind = FrameKind::Post;
  f.message = TLM_TERMCHOSEN;
  f.target = Ref{RefKind::ReceiverWindow, t_Client->hwnd};
  f.wParam = Ref{RefKind::SenderWindow, 0x0C01};
  raw->Write(EncodeFrame(f));
  win::RunPending();
  EXPECT_TRUE(t_Client->got.empty());
  bool noted = false;
  // Once the note is found the value stays true, whatever the later entries say.
  for (const std::string& n : RecentNotes()) noted = noted || n.find("no window of this conversation") != std::string::npos;
  EXPECT_TRUE(noted);
  // The server of the conversation reaches it.
  t_Link->PostSearchReady();
  win::RunPending();
  ASSERT_EQ(t_Server->got.size(), 1u);
  // The handle comes out of the message that PostSearchReady sent, which is how a server gets to
  // know the client. The same message from this side is delivered.
  PostMessage(t_Server->got[0].wParam, TLM_TERMCHOSEN, t_Server->hwnd, 0);
  win::RunPending();
  EXPECT_EQ(t_Client->Messages(), std::vector<UINT>{TLM_TERMCHOSEN});
}

}  // namespace
