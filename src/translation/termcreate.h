// Terminology creation: the words the extraction collected, sorted by the
// translator into common terms and special terminology, and the two lists
// saved as ANSI term-list files ("*.ans") or imported into a dictionary of
// the terminology program over the link's import conversation.
//
// A list loses only entries that are safely kept elsewhere: those written
// to a term-list file, or those of an import the terminology program ended
// as done. An import it cancels (it then keeps none of that import) or a
// link that goes on the way leaves the whole list for another save.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/dusmora/filedlg.h"
#include "platform/owl/dialog.h"
#include "platform/owl/listbox.h"

namespace transwin {

// The extraction's words: each once, in byte order.
using TermWords = std::set<std::string>;

// The two lines an entry of the lists begins with (also the import's
// header and term lines), without their line ends; index i from 0.
std::string TermHeadLine(std::size_t i);
std::string TermSourceLine(std::size_t i, const std::string& sourceLang, const std::string& term);
// The target-language line of an entry of the special list.
std::string TermTargetLine(std::size_t i, const std::string& targetLang);
// The bytes of a term-list file of the terms: per entry its lines, each
// ended by CR LF, and an empty line.
std::string TermListFile(const std::vector<std::string>& terms, const std::string& sourceLang,
                         const std::string& targetLang, bool special);

}  // namespace transwin

class ct_TermCreateDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  static constexpr int kCommonList = 110;
  static constexpr int kSpecialList = 111;
  static constexpr int kToSpecial = 121;
  static constexpr int kToCommon = 120;
  static constexpr int kDeleteCommon = 130;
  static constexpr int kDeleteSpecial = 131;
  static constexpr WORD kResource = 1170;

  // The caller runs the dialog modally and owns the words.
  ct_TermCreateDialog(TWindowsObject* parent, const transwin::TermWords* words);
  ~ct_TermCreateDialog() override;

  BOOL CanClose() override;
  void SetupWindow() override;

  void Ok(TMessage& msg) override;
  void CMHelp(TMessage& msg);
  void MoveToSpecial(TMessage& msg);
  void MoveToGeneral(TMessage& msg);
  void DeleteSpecial(TMessage& msg);
  void DeleteGeneral(TMessage& msg);
  void RunImport(TMessage& msg);
  void ImportCancelled(TMessage& msg);
  void ImportFinished(TMessage& msg);
  void WMDdeAck(TMessage& msg);
  void WMDdeTerminate(TMessage& msg);
  void WMVKeyToItem(TMessage& msg);

  // The list of the current pass saved; 0 while an import goes on (or
  // could not begin), 1 when the pass is over.
  int SaveList();
  // An import was begun and its answer has not come yet.
  bool AwaitingImport() const { return b_AwaitingFile; }

  TListBox* p_Special = nullptr;
  TListBox* p_Common = nullptr;
  const transwin::TermWords* p_Words = nullptr;
  ct_FileDlg o_SaveDlg{0, dusmora::kFileDlgNoTestFile};
  uint16_t u_Pass = 0;
  uint16_t u_Cancelled = 0;
  uint16_t u_Running = 0;

 private:
  TListBox* PassList() const { return u_Pass == 0 ? p_Common : p_Special; }
  // The entries from one list to the other (to null: deleted); fromKey:
  // the command came from the list itself.
  void MoveSelected(TListBox* from, TListBox* to, bool fromKey);
  std::vector<std::string> Entries(TListBox* list) const;
  bool WriteTermList(const std::string& path, TListBox* list);
  void NextPass();
  // The buttons while an import runs: no second save may start inside it.
  void EnableButtons(bool on);

  // The import this dialog began and waits to hear about.
  bool b_AwaitingFile = false;
  bool b_KeyCommand = false;
};
