// The peer's request reader: a run of requests with any parameters and
// block bytes, in one conversation of each kind. The peer must stay inside
// every block, post only to windows of its conversations, and keep what it
// posts within the link's block sizes; a row it marks keeps its characters
// and every attribute bit but the term bits.
//
// Input: records of {message choice, flags, wParam choice, block length u16,
// block bytes}. Flags bit 0: Sent; bit 1: the import conversation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/messages.h"
#include "engine/rowitems.h"
#include "fuzz_support.h"
#include "vandelix/peer.h"

namespace {

constexpr UINT kMessages[] = {
    TLM_SETCLIENT, TLM_SEARCHNEXT, TLM_SEGMENT,     TLM_CONNECTED,   TLM_CLOSING,    TLM_SHOWTERM,
    TLM_NEWENTRY,  TLM_ADDPAIR,    TLM_LOOKUP,      TLM_RESUME,      TLM_CLOSED,     TLM_ALTERNATIVE,
    TLM_MARKING,   TLM_OPTION,     TLM_BUSY,        TLM_SPELLREQUEST, TLM_SPELLRELEASE, TLM_IMPORTBEGIN,
    TLM_IMPORTFILE, TLM_ENTRYBEGIN, TLM_ENTRYHEAD,  TLM_ENTRYTERM,   TLM_ENTRYEND,   TLM_IMPORTEND,
    WM_DDE_TERMINATE, 0x4499,
};
constexpr HWND kFrame = 0x10, kClient = 0x21, kDialog = 0x60;

class ct_Output : public vandelix::ct_PeerOutput {
 public:
  HWND NewServerWindow() override { return next_++; }
  void Post(HWND to, UINT message, WPARAM, LPARAM, std::span<const uint8_t> block) override {
    FUZZ_CHECK(to == kFrame || to == kClient || to == kDialog || to == 0x22);
    if (message == TLM_SEGRESULT) FUZZ_CHECK(block.size() <= engine::kFlatMaxBytes);
    if (message == TLM_TERMCHOSEN) {
      FUZZ_CHECK(!block.empty() && block.size() <= 4092 && block.back() == 0);
      FUZZ_CHECK(std::memchr(block.data(), 0, block.size()) == &block.back());
    }
    if (message != TLM_SEGRESULT && message != TLM_TERMCHOSEN) FUZZ_CHECK(block.empty());
  }

 private:
  HWND next_ = 0x300;
};

// A row is left alone (a refused record, a dropped segment) or marked.
void CheckRow(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  if (before == after) return;
  FUZZ_CHECK(engine::CheckFlatRecord(before.data(), before.size()) == engine::FlatCheck::kOk);
  const engine::ct_FlatHeader h = engine::ReadFlatHeader(before.data());
  FUZZ_CHECK((engine::GetFlatU16(after.data()) & 0x3FFF) == (h.u_Flags & 0x3FFF));
  FUZZ_CHECK(engine::GetFlatU16(after.data()) & engine::kRowSearched);
  FUZZ_CHECK(std::memcmp(before.data() + 2, after.data() + 2, 4 + h.u_Capacity / 2) == 0);
  const std::size_t attrs = engine::kFlatHeaderBytes + h.u_Capacity / 2;
  for (std::size_t i = 0; i < h.u_Length; ++i)
    FUZZ_CHECK((before[attrs + i] & 0x7B) == (after[attrs + i] & 0x7B));
  FUZZ_CHECK(std::equal(before.begin() + attrs + h.u_Length, before.end(), after.begin() + attrs + h.u_Length));
}

// A scratch folder of this target's own, kept in a string that outlives the
// exit handler that removes it.
const std::string& Scratch() {
  static const std::string* dir = [] {
    const char* base = std::getenv("TMPDIR");
    auto* d = new std::string(std::string(base && *base ? base : "/tmp") + "/vandelix-fuzz-XXXXXX");
    if (::mkdtemp(d->data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return d;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vandelix::ct_Dictionaries dicts;
  std::string error;
  FUZZ_CHECK(dicts.Add(":memory:", true, error));
  vandelix::ct_TermBase& b = *dicts.First();
  for (const char* t : {"device", "power cable", "on", "cable", "e-mail"}) b.AddTarget(b.AddEntry(t, {}, true), "Ziel");
  ct_Output out;
  vandelix::ct_Peer peer(dicts, out);
  const HWND main = peer.Initiate(kFrame, "Vandelix", "BackgroundSearch");
  const HWND import = peer.Initiate(kDialog, "Vandelix", "CorvaneTerminologyImport");
  peer.Handle({main, TLM_CONNECTED, kFrame, 0, false, {}});
  peer.Handle({main, TLM_SETCLIENT, kClient, MAKELONG(0, kClient), true, {}});
  const std::string importPath = Scratch() + "/fuzz.vlq";
  std::remove(importPath.c_str());

  fuzz::Input in(data, size);
  for (int n = 0; !in.Empty() && n < 64; ++n) {
    const UINT message = kMessages[in.Byte() % (sizeof kMessages / sizeof kMessages[0])];
    const uint8_t flags = in.Byte();
    const WPARAM wParam = (in.Byte() & 1) ? kClient : 0x22;
    const std::size_t length = in.Word() % 4200;
    std::vector<uint8_t> block;
    for (std::size_t i = 0; i < length && !in.Empty(); ++i) block.push_back(in.Byte());
    // The import file is always the scratch one: the input must not name
    // files to create.
    if (message == TLM_IMPORTFILE) block.assign(importPath.begin(), importPath.end() + 1);
    const std::vector<uint8_t> before = block;
    const bool sent = flags & 1;
    const HWND server = (flags & 2) ? import : main;
    const LPARAM lParam = block.empty() ? (flags >> 2) & 1 : MAKELONG((flags >> 2) & 1, 0x50);
    const LRESULT result = peer.Handle({server, message, wParam, lParam, sent, block});
    FUZZ_CHECK(block.size() == before.size());
    if (message == TLM_SEGMENT && server == main) CheckRow(before, block);
    if (message == TLM_LOOKUP && result == 1) {
      // The answer ends with an empty string inside the block.
      const std::size_t room = std::min<std::size_t>(block.size(), 4092);
      bool ended = block[0] == 0;
      for (std::size_t i = 1; i < room && !ended; ++i) ended = block[i] == 0 && block[i - 1] == 0;
      FUZZ_CHECK(ended);
    }
  }
  peer.Shutdown();
  return 0;
}
