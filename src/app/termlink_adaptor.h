// The frame's narrow link calls carried out by the terminology link.
//
// The program is only started where it is installed (an executable
// "vandelix" in the program directory); the meeting place is opened then
// too. Without it the editor runs with no link and no question: a program
// started by hand still announces itself and is taken up then.
#pragma once

#include <string>

#include "app/seams.h"
#include "translation/termlink.h"

namespace app {

class ct_TermLinkAdaptor : public TermLinkCalls {
 public:
  explicit ct_TermLinkAdaptor(ct_TermLink& link) : link_(link) {}

  void SetProgramPath(const char* dir) override;
  void SetStartOptions(uint16_t mode, uint16_t number, const char* text) override;
  void Connect(HWND frame, int start) override;
  void Disconnect() override { link_.Disconnect(); }
  bool HasServer() const override { return link_.HasServer(); }
  void SetActiveClient(HWND client) override { link_.SetActiveClient(client); }
  void OnAck(HWND frame, WPARAM server, LPARAM atoms) override;
  void OnTerminate(HWND frame, WPARAM, LPARAM) override;
  void ShowTerm(const char* term) override { link_.ShowTerm(term); }
  int AcquireSpeller(HWND window) override;
  void ReleaseSpeller() override { link_.ReleaseSpeller(); }

  bool ProgramInstalled() const { return b_Installed; }

 private:
  ct_TermLink& link_;
  bool b_Installed = false;
  bool b_Meeting = false;
};

}  // namespace app
