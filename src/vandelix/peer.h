// The terminology program's side of the link, as a message handler that
// knows nothing of how messages travel. A transport (the carriage in the
// program, a loopback in tests) hands it each initiate and each message for
// one of its server windows, with the bytes of the block the message names;
// the peer answers a Send through its result and the block, and posts what
// it has to say through ct_PeerOutput.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"
#include "vandelix/matcher.h"

namespace vandelix {

inline constexpr const char* kApplication = "Vandelix";
inline constexpr const char* kSearchTopic = "BackgroundSearch";
inline constexpr const char* kImportTopic = "CorvaneTerminologyImport";

// One message for a server window. block holds the bytes of the block whose
// handle is HIWORD(lParam) (empty when the message names none); a Send may
// rewrite them, and the transport carries them back.
struct ct_Message {
  HWND server = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool sent = false;
  std::span<uint8_t> block;
};

class ct_PeerOutput {
 public:
  virtual ~ct_PeerOutput() = default;
  // A window of this program to serve a new conversation.
  virtual HWND NewServerWindow() = 0;
  virtual void CloseServerWindow(HWND server) { (void)server; }
  // Posts to a window of the editor; block holds the bytes for the block
  // that HIWORD(lParam) names (empty: none travel).
  virtual void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam, std::span<const uint8_t> block) = 0;
  virtual void Log(std::string_view line) { (void)line; }
};

enum class ct_ConversationKind : uint8_t { kSearch, kImport };

struct ct_ImportState {
  bool begun = false;
  uint32_t requester = 0;
  std::string path;
  ct_TermBase* base = nullptr;          // the dictionary being filled
  std::unique_ptr<ct_TermBase> owned;   // when it is none of the searched ones
  bool cancelled = false;
  bool inEntry = false;
  std::string term;
  std::string lang;
  long stored = 0;
};

struct ct_Conversation {
  HWND server = 0;
  HWND initiator = 0;
  ct_ConversationKind kind = ct_ConversationKind::kSearch;
  HWND frame = 0;           // from TLM_CONNECTED
  HWND client = 0;          // from TLM_SETCLIENT
  bool ready = false;       // the client has a segment ready
  bool asked = false;       // TLM_SEARCHNEXT went out, the segment is awaited
  bool resumed = false;
  bool closing = false;
  bool compare = false;     // the compare's conversation (synchronous marking)
  LPARAM marking = 0;
  LPARAM option = 0;
  LPARAM busy = 1;
  std::vector<HGLOBAL> blocks;  // the editor's blocks named so far
  ct_ImportState import;
};

struct ct_PeerCounters {
  long segments = 0;
  long badRows = 0;
  long droppedSegments = 0;
  long lookups = 0;
  long cutAnswers = 0;
  long entriesAdded = 0;
  long unknownMessages = 0;
};

class ct_Peer {
 public:
  ct_Peer(ct_Dictionaries& dictionaries, ct_PeerOutput& output);
  ~ct_Peer();

  // WM_DDE_INITIATE for app and topic from the editor's window initiator:
  // the server window that answers it (the transport Sends WM_DDE_ACK with
  // it, inside the initiate), or 0 when the initiate is not for us.
  HWND Initiate(HWND initiator, std::string_view app, std::string_view topic);
  // A message for one of our server windows; the result of a Send.
  LRESULT Handle(const ct_Message& m);
  // The program ends: the frames hear TLM_LINKCLOSED, import and compare
  // windows WM_DDE_TERMINATE; every conversation is forgotten.
  void Shutdown();

  // Started by the editor (-j): the program ends with its last conversation.
  void SetExitWithLastConversation(bool on) { exitWithLast_ = on; }
  bool ShouldExit() const { return exitWithLast_ && hadConversation_ && conversations_.empty(); }

  // Which candidate TLM_ALTERNATIVE answers with (index; out of range: none).
  // Without a chooser the first one is taken.
  using Chooser = std::function<std::size_t(const std::vector<std::string>&)>;
  void SetAlternativeChooser(Chooser chooser) { chooser_ = std::move(chooser); }

  const ct_Conversation* Conversation(HWND server) const;
  std::size_t ConversationCount() const { return conversations_.size(); }
  bool SpellerLent() const { return spellerLent_; }
  const std::string& LastShownTerm() const { return lastShown_; }
  long FrontRequests() const { return frontRequests_; }
  const ct_PeerCounters& Counters() const { return counters_; }

  // The candidates TLM_ALTERNATIVE offers for a text: its translations when
  // it is a term, else those of the terms inside it.
  std::vector<std::string> Alternatives(std::string_view text);

 private:
  LRESULT HandleSearch(ct_Conversation& c, const ct_Message& m);
  LRESULT HandleImport(ct_Conversation& c, const ct_Message& m);
  void Segment(ct_Conversation& c, const ct_Message& m);
  LRESULT Lookup(const ct_Message& m);
  void NewEntry(ct_Conversation& c, const ct_Message& m);
  void AddPair(ct_Conversation& c, const ct_Message& m);
  void Alternative(ct_Conversation& c, const ct_Message& m);
  void SpellRequest(ct_Conversation& c, const ct_Message& m);
  void ImportFile(ct_Conversation& c, const ct_Message& m);
  void ImportEntryEnd(ct_Conversation& c);
  void ImportEnd(ct_Conversation& c);
  void EndImport(ct_Conversation& c);
  void Forget(HWND server);
  // TLM_STOP to every frame: the searches start again at the cursor and
  // mark what the base now holds.
  void TermBaseChanged();
  bool IsOwnWindow(HWND w) const;

  ct_Dictionaries& dictionaries_;
  ct_PeerOutput& output_;
  std::map<HWND, ct_Conversation> conversations_;
  Chooser chooser_;
  bool exitWithLast_ = false;
  bool hadConversation_ = false;
  bool spellerLent_ = false;
  std::string lastShown_;
  long frontRequests_ = 0;
  ct_PeerCounters counters_;
};

// Whether a dictionary file named by the editor may be opened or created:
// a ".vlq" name, and either a regular file of this user (not a link) or a
// new name in an existing directory. False with the reason.
bool CheckDictionaryPath(const std::string& path, std::string& why);

}  // namespace vandelix
