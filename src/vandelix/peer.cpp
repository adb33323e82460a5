/*
 * Serves the editor's side of the link: Initiate opens a conversation under a new server window,
 * Handle finds it again by that window and passes the message to the search or the import handler,
 * and Forget or Shutdown ends it. Search messages read or extend the shared dictionaries and reply
 * through the result, the block or a post. An import runs as begin, file, entries and end, with
 * one transaction open on its base from file to end. When a base in use has gained terms,
 * TermBaseChanged tells the frames, so that running searches pick them up.
 */
#include "vandelix/peer.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/messages.h"
#include "vandelix/answer.h"
#include "vandelix/normalise.h"

namespace vandelix {

namespace {

// The lengths are compared first because a need not end in a NUL; strncasecmp then reads only
// a.size() bytes, and a mere prefix such as "Vandel" does not match.
bool SameName(std::string_view a, const char* b) {
  return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// An lParam of 0x00120001 names block 0x12; the replies put the handle back in the same half with
// MAKELONG.
HGLOBAL BlockOf(LPARAM l) { return HIWORD(static_cast<DWORD>(l)); }

// The span only borrows the bytes, so the string has to live until the Post it is passed to
// returns.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The part of a block the peer writes a text into: the block, but never
// more than the link's text block.
std::size_t TextRoom(std::span<const uint8_t> block) { return std::min(block.size(), kTextBlockBytes); }

}  // namespace

bool CheckDictionaryPath(const std::string& path, std::string& why) {
  // Five characters are the least that pass: "a.vlq" does, a bare ".vlq" does not.
  if (path.size() <= 4 || strcasecmp(path.c_str() + path.size() - 4, ".vlq") != 0) {
    why = "not a .vlq name";
    return false;
  }
  struct stat st{};
  // lstat looks at the name itself, so a symbolic link is refused as not regular even when it
  // leads to a regular file.
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      why = "not a regular file";
      return false;
    }
    if (st.st_uid != getuid()) {
      why = "file of another user";
      return false;
    }
    return true;
  }
  // The directory of a new name: "x.vlq" gives ".", "/x.vlq" gives "/" and "/a/b/x.vlq" gives
  // "/a/b".
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = "no such directory";
    return false;
  }
  return true;
}

// Both references are kept, not copied: the dictionaries must outlive the peer, since its
// destructor may still roll back an import in one of them.
ct_Peer::ct_Peer(ct_Dictionaries& dictionaries, ct_PeerOutput& output)
    : dictionaries_(dictionaries), output_(output) {}

// Undoes unfinished imports but posts nothing; the farewells to the editor are Shutdown's work,
// which has to be called before.
ct_Peer::~ct_Peer() {
  for (auto& [server, c] : conversations_) EndImport(c);
}

// Lets Initiate turn away an initiate that comes from one of the peer's own server windows.
bool ct_Peer::IsOwnWindow(HWND w) const { return w != 0 && conversations_.count(w) != 0; }

const ct_Conversation* ct_Peer::Conversation(HWND server) const {
  const auto it = conversations_.find(server);
  return it == conversations_.end() ? nullptr : &it->second;
}

HWND ct_Peer::Initiate(HWND initiator, std::string_view app, std::string_view topic) {
  if (!SameName(app, kApplication) || initiator == 0 || IsOwnWindow(initiator)) return 0;
  ct_ConversationKind kind;
  if (SameName(topic, kSearchTopic)) kind = ct_ConversationKind::kSearch;
  else if (SameName(topic, kImportTopic)) kind = ct_ConversationKind::kImport;
  else return 0;
  // The import dialog initiates again for every import: it keeps its server.
  for (auto& [server, c] : conversations_)
    if (c.initiator == initiator && c.kind == kind && !c.closing) return server;
  // The window comes before the map entry, so a failure here leaves no half-made conversation
  // behind.
  const HWND server = output_.NewServerWindow();
  if (server == 0) return 0;
  ct_Conversation& c = conversations_[server];
  c.server = server;
  c.initiator = initiator;
  c.kind = kind;
  // Stays set for good: ShouldExit needs it to tell "none has come yet" from "the last one has
  // ended".
  hadConversation_ = true;
  return server;
}

LRESULT ct_Peer::Handle(const ct_Message& m) {
  const auto it = conversations_.find(m.server);
  if (it == conversations_.end()) {
    output_.Log("message for no conversation dropped");
    return 0;
  }
  ct_Conversation& c = it->second;
  const HGLOBAL block = BlockOf(m.lParam);
  // A handle is noted once, and only when its bytes came along with the message.
  if (!m.block.empty() && block != 0 && std::find(c.blocks.begin(), c.blocks.end(), block) == c.blocks.end())
    c.blocks.push_back(block);
  // Handled before the split by kind, as both kinds end this way. Forget erases the conversation,
  // so c must not be touched afterwards.
  if (m.message == WM_DDE_TERMINATE) {
    Forget(m.server);
    return 0;
  }
  return c.kind == ct_ConversationKind::kImport ? HandleImport(c, m) : HandleSearch(c, m);
}

LRESULT ct_Peer::HandleSearch(ct_Conversation& c, const ct_Message& m) {
  switch (m.message) {
    case TLM_SETCLIENT:
      // Both flags speak of the old client's segment, so a new client clears them; the same client
      // named again keeps them.
      if (c.client != m.wParam) c.ready = c.asked = false;
      c.client = m.wParam;
      return 1;
    case TLM_CONNECTED:
      c.frame = m.wParam;
      return 1;
    case TLM_RESUME:
      // Only a fallback: a frame already known stays, and a Sent resume does not name one.
      if (c.frame == 0 && !m.sent) c.frame = m.wParam;
      c.resumed = true;
      return 1;
    case TLM_SEARCHNEXT:
      // Only the window named by TLM_SETCLIENT is heard; the test for 0 also refuses the message
      // while no client is set.
      if (m.wParam == 0 || m.wParam != c.client) return 0;
      // An lParam of 0 takes an earlier "ready" back, and nothing is posted.
      if (m.lParam == 0) {
        c.ready = c.asked = false;
        return 1;
      }
      // Every "ready" is answered: the editor says it again after dropping
      // a result of a segment it edited, and would wait for ever otherwise.
      c.ready = c.asked = true;
      output_.Post(c.client, TLM_SEARCHNEXT, c.server, 0, {});
      return 1;
    case TLM_SEGMENT:
      Segment(c, m);
      // A Sent segment returns 1 even when its row was refused; the refusal shows only in the
      // counters and the log.
      return m.sent ? 1 : 0;
    case TLM_LOOKUP:
      return Lookup(m);
    case TLM_SHOWTERM:
      // Without an lParam there is no term to show, and the message counts as a request to come to
      // the front.
      if (m.lParam == 0) {
        ++frontRequests_;
      } else {
        std::size_t next = 0;
        lastShown_ = std::string(Trim(ReadBlockString(m.block, 0, next)));
        output_.Log("show term: " + lastShown_);
      }
      return 1;
    case TLM_NEWENTRY:
      NewEntry(c, m);
      return 1;
    case TLM_ADDPAIR:
      AddPair(c, m);
      return 1;
    case TLM_ALTERNATIVE:
      Alternative(c, m);
      return 1;
    case TLM_MARKING:
      // This message, TLM_OPTION and TLM_BUSY mark the conversation as the compare's, which makes
      // Shutdown end it with WM_DDE_TERMINATE instead of TLM_LINKCLOSED.
      c.compare = true;
      c.marking = m.lParam;
      return 1;
    case TLM_OPTION:
      c.compare = true;
      c.option = m.lParam;
      return 1;
    case TLM_BUSY:
      c.compare = true;
      c.busy = m.lParam;
      return 1;
    case TLM_SPELLREQUEST:
      SpellRequest(c, m);
      return 1;
    case TLM_SPELLRELEASE:
      spellerLent_ = false;
      return 1;
    case TLM_CLOSING:
    case TLM_CLOSED:
      // The conversation stays in the map until WM_DDE_TERMINATE arrives, but Initiate no longer
      // reuses it and TermBaseChanged and Shutdown post it nothing.
      c.closing = true;
      c.ready = c.asked = false;
      return 1;
    default:
      ++counters_.unknownMessages;
      return 0;
  }
}

// A posted segment comes from the client the search serves and is answered
// with TLM_SEGRESULT; a Sent one (the compare) is marked where it lies.
void ct_Peer::Segment(ct_Conversation& c, const ct_Message& m) {
  if (m.sent) c.compare = true;
  // A segment from another window is counted and dropped without an answer.
  if (!m.sent && (c.client == 0 || m.wParam != c.client)) {
    ++counters_.droppedSegments;
    return;
  }
  c.asked = c.ready = false;
  ++counters_.segments;
  const ct_MarkResult r = dictionaries_.MarkFlatRow(m.block.data(), m.block.size());
  if (r.check != engine::FlatCheck::kOk) {
    ++counters_.badRows;
    output_.Log("segment row refused");
  }
  if (m.sent) return;
  const HGLOBAL block = BlockOf(m.lParam);
  if (r.check == engine::FlatCheck::kOk && r.terms > 0) {
    // The block may be longer than the row, so only the header and the capacity it states travel
    // back. The header is read only once the check has given kOk.
    const std::size_t rowBytes = engine::kFlatHeaderBytes + engine::ReadFlatHeader(m.block.data()).u_Capacity;
    output_.Post(c.client, TLM_SEGRESULT, c.server, MAKELONG(1, block), m.block.first(rowBytes));
  } else {
    // Nothing found, or a row that could not be read: the client marks the
    // segment searched itself and goes on.
    output_.Post(c.client, TLM_SEGRESULT, c.server, MAKELONG(0, block), {});
  }
}

LRESULT ct_Peer::Lookup(const ct_Message& m) {
  if (m.block.empty()) return 0;
  ++counters_.lookups;
  std::size_t next = 0;
  // The same block carries the question and the answer, so the word is copied out before the
  // answer overwrites it.
  const std::string word(ReadBlockString(m.block, 0, next));
  // The room is passed in as the limit because the memcpy below writes the answer's full length
  // into the block.
  const ct_Answer a = BuildLookupAnswer(dictionaries_.Lookup(word), TextRoom(m.block));
  if (a.Cut()) {
    ++counters_.cutAnswers;
    output_.Log("lookup answer cut: " + std::to_string(a.left) + " translations left out");
  }
  std::memcpy(m.block.data(), a.bytes.data(), a.bytes.size());
  return 1;
}

// Makes a new entry even when the source term is known, unlike AddPair; the target may be missing,
// and the entry is then stored as incomplete.
void ct_Peer::NewEntry(ct_Conversation& c, const ct_Message& m) {
  (void)c;
  const ct_NewEntryText e = ParseNewEntry(m.block);
  const std::string source(Trim(e.source));
  const std::string target(Trim(e.target));
  ct_TermBase* base = dictionaries_.First();
  if (source.empty()) return;
  if (base == nullptr) {
    output_.Log("no dictionary open to take the new entry");
    return;
  }
  const int64_t id = base->AddEntry(source, Trim(e.reference), !target.empty());
  if (id == 0 || (!target.empty() && !base->AddTarget(id, target))) {
    output_.Log("new entry not stored: " + base->Error());
    return;
  }
  ++counters_.entriesAdded;
  TermBaseChanged();
}

void ct_Peer::AddPair(ct_Conversation& c, const ct_Message& m) {
  (void)c;
  const ct_PairText p = ParsePair(m.block);
  const std::string source(Trim(p.source));
  const std::string target(Trim(p.target));
  ct_TermBase* base = dictionaries_.First();
  if (source.empty() || target.empty()) return;
  if (base == nullptr) {
    output_.Log("no dictionary open to take the term pair");
    return;
  }
  const std::string norm = NormaliseTerm(source);
  // A pair already held changes nothing, so the frames are not told and their searches do not
  // start again.
  if (base->HasPair(norm, target)) return;
  // A known source term gets one more target; else a new entry.
  int64_t id = base->FindEntry(norm);
  if (id == 0) id = base->AddEntry(source, Trim(p.reference), true);
  if (id == 0 || !base->AddTarget(id, target)) {
    output_.Log("term pair not stored: " + base->Error());
    return;
  }
  // Also counts a target that was added to an entry already there.
  ++counters_.entriesAdded;
  TermBaseChanged();
}

std::vector<std::string> ct_Peer::Alternatives(std::string_view text) {
  std::vector<std::string> out;
  auto add = [&out](const std::vector<ct_Translation>& ts) {
    for (const ct_Translation& t : ts) {
      // Texts are cleaned and trimmed before they are compared, so two that differ only in that
      // give one candidate; the first keeps its place.
      std::string s(Trim(CleanForAnswer(t.text)));
      if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    }
  };
  add(dictionaries_.Lookup(text));
  // The terms inside the text count only when the text as a whole has no translation.
  if (out.empty()) {
    for (const ct_TermMatch& match : dictionaries_.FindTerms(NormaliseTerm(text))) add(dictionaries_.Lookup(match.norm));
  }
  return out;
}

void ct_Peer::Alternative(ct_Conversation& c, const ct_Message& m) {
  if (c.client == 0 || m.block.empty()) return;
  std::size_t next = 0;
  const std::vector<std::string> candidates = Alternatives(ReadBlockString(m.block, 0, next));
  if (candidates.empty()) return;
  const std::size_t pick = chooser_ ? chooser_(candidates) : 0;
  // A chooser declines by returning an index out of range, and then nothing is posted.
  if (pick >= candidates.size()) return;
  std::string chosen = candidates[pick];
  // One byte is kept for the closing NUL: a room of 64 takes 63 bytes of text. The test for an
  // empty block above keeps the subtraction from wrapping.
  const std::size_t room = TextRoom(m.block) - 1;
  if (chosen.size() > room) {
    chosen.resize(room);
    output_.Log("chosen term cut to the block");
  }
  chosen += '\0';
  output_.Post(c.client, TLM_TERMCHOSEN, c.server, MAKELONG(0, BlockOf(m.lParam)), Bytes(chosen));
}

// The speller is lent to one window at a time; the answer always comes, so
// the editor's wait ends.
void ct_Peer::SpellRequest(ct_Conversation& c, const ct_Message& m) {
  const HWND to = m.wParam != 0 ? m.wParam : c.frame;
  // The state is read before the flag is set, so only the first request is granted; later ones get
  // 0 until TLM_SPELLRELEASE.
  const bool grant = !spellerLent_;
  spellerLent_ = true;
  if (to == 0) {
    output_.Log("speller request with nowhere to answer");
    // Takes back only the loan made just now; one granted earlier to another window stands.
    if (grant) spellerLent_ = false;
    return;
  }
  output_.Post(to, TLM_SPELLGRANT, grant ? 1 : 0, 0, {});
}

LRESULT ct_Peer::HandleImport(ct_Conversation& c, const ct_Message& m) {
  ct_ImportState& s = c.import;
  switch (m.message) {
    case TLM_IMPORTBEGIN:
      // Has to come before the state is replaced, or the base pointer would be lost with its
      // transaction still open.
      EndImport(c);
      s = ct_ImportState{};
      s.begun = true;
      s.requester = static_cast<uint32_t>(m.lParam);
      return 1;
    case TLM_IMPORTFILE:
      ImportFile(c, m);
      return 1;
    case TLM_ENTRYBEGIN:
      s.inEntry = true;
      s.term.clear();
      s.lang.clear();
      return 1;
    case TLM_ENTRYHEAD:
      return 1;
    case TLM_ENTRYTERM: {
      std::size_t next = 0;
      const ct_ImportLine line = ParseImportLine(ReadBlockString(m.block, 0, next));
      // Lines outside an entry or with a bad form are passed over but still acknowledged; of
      // several good lines in one entry the last one counts.
      if (line.ok && s.inEntry) {
        s.term = std::string(Trim(line.term));
        s.lang = line.lang;
      }
      return 1;
    }
    case TLM_ENTRYEND:
      ImportEntryEnd(c);
      return 1;
    case TLM_IMPORTEND:
      ImportEnd(c);
      return 1;
    default:
      ++counters_.unknownMessages;
      return 0;
  }
}

void ct_Peer::ImportFile(ct_Conversation& c, const ct_Message& m) {
  ct_ImportState& s = c.import;
  std::size_t next = 0;
  const std::string path(ReadBlockString(m.block, 0, next));
  std::string why;
  // One file per import, and only after TLM_IMPORTBEGIN. The path is checked before anything is
  // opened or created.
  bool ok = s.begun && s.base == nullptr && CheckDictionaryPath(path, why);
  if (ok) {
    s.path = path;
    // A dictionary already being searched is filled through its open connection; another file gets
    // a base of its own, owned by the import.
    s.base = dictionaries_.Find(path);
    if (s.base == nullptr) {
      s.owned = std::make_unique<ct_TermBase>();
      if (s.owned->Open(path, true)) s.base = s.owned.get();
      else why = s.owned->Error();
    }
    // One transaction spans the whole import, so that a cancel can undo it completely.
    ok = s.base != nullptr && s.base->Begin();
    if (!ok && s.base != nullptr) why = s.base->Error();
    if (!ok) {
      // With no base the entries that follow are ignored, while begun stays set, so another file
      // may still be named.
      s.base = nullptr;
      s.owned.reset();
    }
  }
  if (!ok) output_.Log("import file refused: " + why);
  output_.Post(c.initiator, TLM_IMPORTFILE, c.server, ok ? 1 : 0, {});
}

void ct_Peer::ImportEntryEnd(ct_Conversation& c) {
  ct_ImportState& s = c.import;
  const bool had = s.inEntry;
  // Cleared before the checks, so a second TLM_ENTRYEND without a new begin stores nothing.
  s.inEntry = false;
  if (!had || s.base == nullptr || s.cancelled || s.term.empty()) return;
  // A known source term is skipped and not counted, so an import that brings nothing new does not
  // restart the searches.
  if (s.base->HasSource(NormaliseTerm(s.term))) return;
  if (s.base->AddEntry(s.term, {}, false) == 0) {
    // From here on entries are ignored, which also keeps the cancel to one post; ImportEnd then
    // rolls back what was stored.
    s.cancelled = true;
    output_.Log("import cancelled: " + s.base->Error());
    output_.Post(c.initiator, TLM_IMPORTCANCEL, c.server, 0, {});
    return;
  }
  ++s.stored;
}

void ct_Peer::ImportEnd(ct_Conversation& c) {
  ct_ImportState& s = c.import;
  // Worked out before owned is reset below; afterwards a private base could not be told from a
  // searched one.
  const bool inUse = s.base != nullptr && s.owned == nullptr;
  bool changed = false;
  if (s.base != nullptr) {
    if (s.cancelled) {
      s.base->Rollback();
    } else if (!s.base->Commit()) {
      // Logged before the rollback, which could put its own error in place of this one.
      output_.Log("import not committed: " + s.base->Error());
      s.base->Rollback();
    } else {
      changed = s.stored > 0;
    }
  }
  s.base = nullptr;
  s.owned.reset();
  s.begun = false;
  // Always answered, or the dialog would wait for ever.
  output_.Post(c.initiator, TLM_IMPORTDONE, c.server, 0, {});
  // A file that is not among the searched dictionaries has no effect on running searches, so
  // nobody is told.
  if (inUse && changed) TermBaseChanged();
}

void ct_Peer::EndImport(ct_Conversation& c) {
  // The rollback needs the base alive, so it comes before owned is released. Without an import
  // this does nothing.
  if (c.import.base != nullptr) c.import.base->Rollback();
  c.import.base = nullptr;
  c.import.owned.reset();
}

void ct_Peer::TermBaseChanged() {
  // Several search conversations may share one frame; it is told once, in the name of the first
  // one found.
  std::vector<HWND> told;
  for (auto& [server, c] : conversations_) {
    if (c.kind != ct_ConversationKind::kSearch || c.frame == 0 || c.closing) continue;
    if (std::find(told.begin(), told.end(), c.frame) != told.end()) continue;
    told.push_back(c.frame);
    output_.Post(c.frame, TLM_STOP, server, 0, {});
  }
}

void ct_Peer::Forget(HWND server) {
  const auto it = conversations_.find(server);
  if (it == conversations_.end()) return;
  EndImport(it->second);
  conversations_.erase(it);
  // The window goes last, when no conversation refers to it any more.
  output_.CloseServerWindow(server);
}

void ct_Peer::Shutdown() {
  for (auto& [server, c] : conversations_) {
    EndImport(c);
    if (c.closing) continue;
    // A search that never learned its frame has nobody to send TLM_LINKCLOSED to, so it ends
    // through its initiator like an import.
    if (c.kind == ct_ConversationKind::kSearch && !c.compare && c.frame != 0)
      output_.Post(c.frame, TLM_LINKCLOSED, server, 0, {});
    else if (c.initiator != 0)
      output_.Post(c.initiator, WM_DDE_TERMINATE, server, 0, {});
  }
  // The handles are copied out so that the map is already empty when the windows are closed.
  std::vector<HWND> servers;
  for (auto& [server, c] : conversations_) servers.push_back(server);
  conversations_.clear();
  for (HWND s : servers) output_.CloseServerWindow(s);
}

}  // namespace vandelix
