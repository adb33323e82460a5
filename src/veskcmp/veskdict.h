// The compare's own conversation with the terminology program: a hidden
// window that marks the known terms of a row and looks up a term's
// translations, over the same carriage as the editor's terminology link but
// apart from it.
//
// Nothing the other program answers is taken on trust: an acknowledgement
// names the server only while our own initiate runs, from a window of the
// other program, for our two atoms; a handed-over block is taken only from
// the server and only when it can hold a row; a returned row counts only
// when it is sound, of the same text, and gives nothing but term marks; an
// answer is read within the block. A malformed answer marks no terms and
// gives no translation. A lost link ends the conversation for good: every
// later call answers nothing at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kelbrin/str.h"
#include "platform/owl/window.h"
#include "veskcmp/termsource.h"

struct ct_Row;
class ct_VeskCompare;

class ct_VeskDict : public TWindow, public ct_CmpTermSource {
  OWL_RESPONSE_TABLE
 public:
  using Text = gStr<Bn_Bl, unsigned>;
  static constexpr uint32_t kBlockBytes = 0xFFF6;

  explicit ct_VeskDict(TWindowsObject* parent);
  ~ct_VeskDict() override;

  const char* nameOf() const override { return "ct_VeskDict"; }
  LPCSTR GetClassName() override { return "CorvaneVeskDict"; }

  // Makes the window of a compare (a child of owner that is never shown),
  // opens the conversation, sends the three switches and hands the link to
  // the compare. Returns the link (owned by owner when it has one, else by
  // the caller), or null when the window could not be made.
  static ct_VeskDict* Open(ct_VeskCompare& compare, TWindowsObject* owner, const std::string& rendezvous);

  // Where the two programs meet; Initiate connects there first. Empty: only
  // connections already open are asked.
  void SetRendezvous(const std::string& dir) { s_Rendezvous = dir; }

  void Initiate();
  void Set4415On();   // marking on
  void Set4417Off();  // busy off
  void Set4416Off();  // option off
  void Close() override;

  void MarkTerms(ct_Row* row, int16_t flag) override;
  const char* LookupTranslations(const char* term, int16_t& count) override;
  // The translations separated by 0x1C; valid until the next lookup.
  Text* LookupTranslations(const char* term);

  bool HasServer() const;

  // Reads a lookup answer of size bytes: strings ended by an empty one,
  // each cut at its first 0x12 and 0x11 and trimmed; an empty one is
  // skipped, a kept one is followed by 0x1C when another string follows.
  // A string that runs to the end of the block ends the answer unread.
  static int16_t ReadAnswer(const char* block, std::size_t size, Text& result);
  // Takes the term marks of a returned flat record into row: attribute 4
  // and the first-character bit of each term, the hit flags; with flag,
  // row flag 0x4000. False, with row untouched, when the record is not
  // sound, not the row's text, or changes more than term marks.
  static bool TakeMarkedRow(const void* record, std::size_t size, ct_Row& row, int16_t flag);

  void WMDdeAck(TMessage& msg);
  void WMDdeTerminate(TMessage& msg);
  void TLMSegment(TMessage& msg);
  void TLMLinkClosed(TMessage& msg);

  // The fields of the conversation.
  HWND h_Server = 0;
  ATOM a_App = 0;
  ATOM a_Topic = 0;
  char* pc_Block = nullptr;  // while the block is locked
  HGLOBAL h_Block = 0;
  int16_t i_Busy = 1;
  Text o_Result{};
  int16_t i_ResultCount = 0;

 private:
  // Forgets a server whose window or connection went away.
  bool ServerLive();
  // The block in use: a handed-over one while it still exists, else ours.
  HGLOBAL Block();

  HGLOBAL h_OwnBlock = 0;
  bool b_Initiating = false;
  // The compare Open gave this link to: told when the link goes first
  // (its owner window deletes it), so the compare never calls a gone link.
  ct_VeskCompare* po_Compare = nullptr;
  std::string s_Rendezvous{};
};
