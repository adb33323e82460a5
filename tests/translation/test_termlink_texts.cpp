// The link's own rules: the start arguments, the reduction of an answer,
// the rows it takes back, and starting the program when none answers.
#include "termlink_fixture.h"

#include "internal_error.h"

namespace {

using namespace linktest;
using namespace carriage;

std::string Z(const char* s, size_t n) { return std::string(s, n); }

TEST(TermLinkStart, ArgumentsFollowTheSwitches) {
  const struct {
    uint16_t mode;
    uint16_t number;
    const char* text;
    std::vector<std::string> args;
  } cases[] = {
      {2, 7, "BAU", {"/opt/corvane/vandelix", "-j", "-F7", "-MBAU"}},
      {2, 0, "", {"/opt/corvane/vandelix", "-j", "-M"}},
      {2, 0, nullptr, {"/opt/corvane/vandelix", "-j", "-M"}},
      {1, 12, nullptr, {"/opt/corvane/vandelix", "-j", "-F12", "-S"}},
      {0, 0, nullptr, {"/opt/corvane/vandelix", "-j"}},
      // Whatever the text holds, it stays one argument.
      {2, 0, "A B;RM -RF ~", {"/opt/corvane/vandelix", "-j", "-MA B;RM -RF ~"}},
  };
  win::ResetForTest();
  ct_TermLink link;
  link.SetProgramPath("/opt/corvane/");
  for (const auto& c : cases) {
    link.SetStartOptions(c.mode, c.number, c.text);
    EXPECT_EQ(link.StartArguments(), c.args);
  }
  // The directory also lies at the start of block 0.
  EXPECT_EQ(WholeBlock(link.GetBlock(0)).substr(0, 14), Z("/opt/corvane/\0", 14));
}

TEST(TermLinkAnswers, CleanHitKeepsTheBareTranslation) {
  const struct {
    const char* answer;
    const char* clean;
  } cases[] = {
      {"house", "house"},
      {"  house \t\r\n", "house"},
      {"house \x12" "building\x12" "arch.", "house"},
      {"house\x11" "a note", "house"},
      {"\thouse \x11 note \x12 more", "house"},
      {"\x12" "only info", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    ct_TermLink::Text text(c.answer);
    ct_TermLink::CleanHit(text);
    EXPECT_STREQ(text.GetStr(), c.clean) << c.answer;
  }
}

// A row and the same row as the program hands it back.
struct RowCase {
  const char* name = "";
  std::string back{};         // the flat record in block 0
  uint16_t flags = 0;         // the row's flags afterwards
  std::string attrs{};        // the row's attribute bytes afterwards
  ct_TermLink::RowAnswer answer = ct_TermLink::RowAnswer::kTaken;
};

constexpr uint16_t kSent = 0x2000 | 0x4000 | 0x0010;  // hidden, old hits, state 16
// "ein Haus": a marker start on 'e', an old hit on "Haus".
const std::string kSentAttrs = Z("\x81\0\0\0\x84\4\4\4", 8);

std::string Record(const std::string& text, uint16_t flags, const std::string& attrs) {
  ct_Row row{};
  row.Init(text.c_str(), static_cast<uint16_t>(text.size()));
  row.u_Flags = flags;
  for (size_t i = 0; i < attrs.size(); ++i) row.FillAttr(static_cast<uint16_t>(i), 1, static_cast<uint8_t>(attrs[i]));
  std::string out(6 + row.GetCapacity(), '\0');
  row.WriteFlat(out.data());
  row.Free();
  return out;
}

class ReadSegment : public LinkTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ReadSegment, TakesOnlyTheHitMarksOfAValidRow) {
  const RowCase& c = GetParam();
  t_Link->SetActiveClient(t_Client->hwnd);
  const HGLOBAL block = t_Link->GetBlock(0);
  auto* p = static_cast<char*>(GlobalLock(block));
  std::memset(p, 0, GlobalSize(block));
  std::memcpy(p, c.back.data(), std::min<size_t>(c.back.size(), GlobalSize(block)));
  GlobalUnlock(block);

  ct_Row row{};
  row.Init("ein Haus", 8);
  row.u_Flags = kSent;
  for (uint16_t i = 0; i < 8; ++i) row.FillAttr(i, 1, static_cast<uint8_t>(kSentAttrs[i]));
  EXPECT_EQ(t_Link->ReadSegment(row), c.answer);
  EXPECT_EQ(row.GetFlags(), c.flags);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.GetAttrs()), 8), c.attrs);
  EXPECT_EQ(std::string(row.GetText(), 8), "ein Haus");
  row.Free();
}

std::string BadCapacity() {
  std::string r = Record("ein Haus", 0x8000, "");
  r[2] = '\xF0';  // capacity beyond the length
  r[3] = '\xFF';
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Link, ReadSegment,
    ::testing::Values(
        // The program moves the hit to "ein" and tries to change the state,
        // folding, marker and tag bits: only the hit bits are taken.
        RowCase{"HitsMoved", Record("ein Haus", 0xC01F, Z("\x84\x06\4\0\0\0\0\0", 8)), kSent | 0x8000,
                Z("\x85\4\4\0\0\0\0\0", 8)},
        RowCase{"NoHitsLeft", Record("ein Haus", 0x8000, Z("\1\0\0\0\0\0\0\0", 8)), 0x2010 | 0x8000,
                Z("\x81\0\0\0\0\0\0\0", 8)},
        // A run start without the hit bit is no hit.
        RowCase{"StartWithoutHit", Record("ein Haus", 0xC000, Z("\0\0\x80\0\x84\4\4\4", 8)), kSent | 0x8000,
                kSentAttrs},
        // Refused rows leave the attributes; the segment counts as searched.
        RowCase{"OtherLength", Record("ein Hau", 0xC000, Z("\x84\4\4", 3)), kSent | 0x8000, kSentAttrs,
                ct_TermLink::RowAnswer::kRefused},
        RowCase{"CapacityBeyondItsLength", BadCapacity(), kSent | 0x8000, kSentAttrs,
                ct_TermLink::RowAnswer::kRefused},
        RowCase{"TextWithoutItsNul", Record("ein Haus", 0xC000, "").replace(6 + 8, 1, "x"), kSent | 0x8000,
                kSentAttrs, ct_TermLink::RowAnswer::kRefused}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(LinkTest, ASearchedRowComesBackThroughTheProgram) {
  ConnectWithClient();
  // The program marks "Haus" and answers the client.
  t_Server->handler = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != TLM_SEGMENT) return 0;
    const HGLOBAL copy = HIWORD(static_cast<DWORD>(l));
    const std::string marked = Record("ein Haus", 0xC000, Z("\0\0\0\0\x84\4\4\4", 8));
    auto* p = static_cast<char*>(GlobalLock(copy));
    std::memcpy(p, marked.data(), marked.size());
    GlobalUnlock(copy);
    PostMessage(w, TLM_SEGRESULT, t_Server->hwnd, MAKELONG(1, copy));
    return 0;
  };
  ct_Row row{};
  row.Init("ein Haus", 8);
  t_Client->handler = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == TLM_SEGRESULT && t_Link->IsServer(w) && LOWORD(static_cast<DWORD>(l)) != 0) t_Link->ReadSegment(row);
    return 0;
  };
  ASSERT_TRUE(t_Link->SendSegment(row, 1));
  win::RunPending();
  EXPECT_EQ(row.GetFlags(), 0xC000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.GetAttrs()), 8), Z("\0\0\0\0\x84\4\4\4", 8));
  row.Free();
}

TEST_F(LinkTest, HandingOverOrLookingUpWithoutAClientIsABrokenPrecondition) {
  t_Link->Connect(t_Frame->hwnd, 0);
  ASSERT_TRUE(t_Link->HasServer());
  ct_Row row{};
  row.Init("Tor", 3);
  EXPECT_ASSERT_CODE(t_Link->SendSegment(row, 1), "TERMLINK C250");
  EXPECT_ASSERT_CODE(t_Link->ReadSegment(row), "TERMLINK C270");
  EXPECT_ASSERT_CODE(t_Link->BackgroundSearch("Tor"), "TERMLINK C310");
  row.Free();
}

TEST_F(LinkTest, NoProgramToStartShowsTheBoxOnceAndALaterAnnouncementConnects) {
  t_PeerAnswers = false;
  t_Link->SetProgramPath("/nonexistent/corvane/");
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  t_Link->Connect(t_Frame->hwnd, 1);
  EXPECT_FALSE(t_Link->HasServer());
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "No link to Vandelix");
  EXPECT_EQ(user.Boxes()[0].owner, 0);
  EXPECT_EQ(user.Boxes()[0].flags, MB_ICONEXCLAMATION | MB_OK);

  // Started by hand, the program announces itself.
  t_PeerAnswers = true;
  const ATOM app = GlobalAddAtom("Vandelix");
  const ATOM topic = GlobalAddAtom("CorvaneTerminologyImport");
  Broadcast(t_Pair.farSide, WM_DDE_INITIATE, t_Listener->hwnd, MAKELONG(app, topic));
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  EXPECT_TRUE(t_Link->HasServer());
  EXPECT_EQ(user.Boxes().size(), 1u);
}

TEST_F(LinkTest, ConnectDoesNotRunInsideItself) {
  // The frame's initiate handler would connect again on hearing our own
  // broadcast; the guard keeps it to one initiate.
  int initiates = 0;
  t_Listener->handler = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_DDE_INITIATE) ++initiates;
    return 0;
  };
  t_Frame->handler = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_DDE_INITIATE) t_Link->Connect(t_Frame->hwnd, 0);
    return 0;
  };
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  t_Link->Connect(t_Frame->hwnd, 0);
  EXPECT_EQ(initiates, 1);
  EXPECT_EQ(user.Boxes().size(), 1u);
}

}  // namespace
