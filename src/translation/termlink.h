// The one link to the terminology program: its two conversations (the
// background search of the source windows, and the import of term lists),
// the three shared blocks the messages carry, and the four atoms.
//
// Everything that comes back from the other program is checked before use:
// acknowledgements count only during our own initiate and only from a
// window of the other program, returned rows are validated and only the
// hit bits are taken from them, answers are read within their block. Every
// copy into a block is bounded by the block; a longer text is cut (and the
// call says so) or, where a cut text would be wrong, refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/row.h"
#include "kelbrin/str.h"
#include "platform/win/types.h"

class ct_TermLink {
 public:
  using Text = gStr<Bn_Bl, unsigned>;

  static constexpr uint32_t kRowBlockBytes = 0xFFF6;
  static constexpr uint32_t kTextBlockBytes = 4092;
  static constexpr int kBlockCount = 3;
  // Attribute and flag bits the peer may set in a returned row.
  static constexpr uint16_t kHitFlags = 0xC000;
  static constexpr uint16_t kSearchedFlag = 0x8000;
  static constexpr uint8_t kHitAttr = 4;
  static constexpr uint8_t kRunStartAttr = 0x80;
  // Sent to the previous client when another takes its place (TLM_CLIENTLOST).
  static constexpr UINT kClientLost = 0x440F;

  // How a text went into its block.
  enum class Copy : uint8_t { kWhole, kCut, kRefused };
  // How a returned row was taken.
  enum class RowAnswer : uint8_t { kTaken, kRefused };

  ct_TermLink();
  ~ct_TermLink();
  ct_TermLink(const ct_TermLink&) = delete;
  ct_TermLink& operator=(const ct_TermLink&) = delete;

  // The process-wide object, from start-up to exit.
  static void StartUp();
  static void ShutDown();
  static ct_TermLink& Get();  // StartUp must have run

  // ---- set-up ----
  void SetProgramPath(const char* dir);
  // Switches S (mode 1), M (mode 2 with text) and F (number). The text
  // must live as long as the link (the program's argument list).
  void SetStartOptions(uint16_t mode, uint16_t number, const char* text);
  // The directory where the two programs meet; listens there for the
  // program's announcement. Empty (the default): conversations only run
  // over connections opened elsewhere (tests).
  bool SetRendezvous(const std::string& dir);
  // The text of the box shown when there is no link (string 6).
  void SetNoLinkText(const std::string& text);

  // The program file and its arguments when it has to be started.
  std::vector<std::string> StartArguments() const;

  // ---- the background-search conversation ----
  void Connect(HWND window, int mayStart);
  // The frame's WM_DDE_INITIATE: the program announcing itself. Only an
  // announcement from a window of the other program, naming the program
  // and the import topic, while no server is known, connects (mayStart 0).
  // True when it connected.
  bool OnInitiate(HWND frame, WPARAM from, LPARAM atoms);
  void OnAck(WPARAM server, LPARAM atoms);
  void OnTerminate();  // TLM_LINKCLOSED
  void Disconnect();
  // Whether the server is known and its connection still open.
  bool HasServer() const;
  // Whether a message came from the server (for the client's handlers).
  bool IsServer(HWND window) const { return window != 0 && window == h_Server; }

  // ---- the active client ----
  int SetActiveClient(HWND w);
  // A source window is going: with dying its own handle, the stored client
  // is forgotten also without a server, so no later notice reaches it.
  void ClearActiveClient(HWND dying = 0);
  void ReleaseClient();
  void PostSearchReady();
  HWND GetClient() const { return h_Client; }

  // ---- background search ----
  bool SendSegment(const ct_Row& row, int flag);
  RowAnswer ReadSegment(ct_Row& row);

  // ---- lookups and terms ----
  Copy BackgroundSearch(const char* word);
  // The answers now in block 1, each a whole string; an unterminated last
  // one is left out.
  std::vector<std::string> LookupAnswers() const;
  // The term the program chose, from block 2 (empty when none).
  std::string ChosenTerm() const;
  Copy ShowTerm(const char* term);
  Copy SendTermEntry(const char* s1, const char* s2, const char* s3);
  Copy SendTermPair(const char* s1, const char* s2, const char* s3);
  Copy SendLookup(const char* text);
  static void CleanHit(Text& answer);

  // ---- the speller loan ----
  // Waits for the grant, dispatching everything else; ends early when the
  // link goes away, when the quit request comes (re-posted) or after
  // waitMs without the grant. The grant's wParam, or 0. A message that
  // take takes (answers true for) is not dispatched: the caller keeps the
  // user from starting new work while the run waits.
  int AcquireSpeller(DWORD waitMs = 60000, const std::function<bool(MSG&)>& take = {});
  void ReleaseSpeller();
  // A window that a grant reached through another message loop (a dialog's,
  // while the wait dispatched it) hands it here, so the wait still ends.
  void OnSpellGrant(WPARAM granted);

  // ---- the import conversation ----
  bool ImportBegin(const char* fileName, HWND dialog);
  void OnImportAck(WPARAM server, LPARAM atoms);
  // The program ended the import conversation (from: its window), or the
  // carriage says the connection went (from 0). Another window's word
  // ends nothing.
  void OnImportTerminate(WPARAM from = 0);
  bool IsImportServer(HWND window) const { return window != 0 && window == h_ImportServer; }
  void ImportEntryBegin();
  Copy ImportEntryLine(const char* line);
  Copy ImportTermLine(const char* line);
  void ImportEntryEnd();
  void ImportEnd();

  // The shared blocks (0 rows, 1 lookups, 2 texts), for callers that read
  // them in place.
  HGLOBAL GetBlock(int which) const;
  HWND GetImportServer() const { return h_ImportServer; }

  // The byte layouts of the multi-string texts, bounded by limit bytes.
  static std::string EntryText(const char* s1, const char* s2, const char* s3, size_t limit, Copy* how);
  static std::string PairText(const char* s1, const char* s2, const char* s3, size_t limit, Copy* how);

 private:
  void Initiate(HWND window, ATOM app, ATOM topic);
  void ShowNoLink();
  void ConnectPeerSocket(DWORD waitMs);
  bool StartProgram();
  bool ServerLive();
  Copy PutText(HGLOBAL block, const char* text, bool mayCut);
  void PutBytes(HGLOBAL block, const std::string& bytes);

  // The fields the link protocol names.
  HWND h_Client = 0;
  HWND h_Server = 0;
  HWND h_ImportServer = 0;
  HWND h_ImportClient = 0;
  ATOM a_App = 0;
  ATOM a_SearchTopic = 0;
  ATOM a_ImportApp = 0;
  ATOM a_ImportTopic = 0;
  HGLOBAL h_Blocks[kBlockCount] = {0, 0, 0};
  uint16_t u_StartMode = 0;
  uint16_t u_StartNumber = 0;
  const char* pc_StartText = nullptr;
  uint16_t u_ConnectGuard = 0;

  // Ours: the program directory kept apart from block 0, which later
  // holds rows; which initiate is running (acknowledgements count only
  // then); the meeting place; the no-link text.
  std::string s_ProgramDir{};
  HWND h_Initiating = 0;
  HWND h_ImportInitiating = 0;
  bool b_SpellWaiting = false;
  bool b_SpellAnswered = false;
  int i_SpellGrant = 0;
  std::string s_Rendezvous{};
  std::string s_NoLinkText = "No link to Vandelix";
};
