/*
 * Passes the frame's link calls on to ct_TermLink, and lets Connect through only once
 * SetProgramPath has found the program and opened the meeting place.
 */
#include "app/termlink_adaptor.h"

#include <unistd.h>

#include "app/pumps.h"
#include "platform/carriage/rendezvous.h"

namespace app {

void ct_TermLinkAdaptor::SetProgramPath(const char* dir) {
  const std::string path = dir != nullptr ? dir : "";
  link_.SetProgramPath(path.c_str());
  const std::string program = (path.empty() || path.back() == '/' ? path : path + "/") + "vandelix";
  // An empty path is ruled out first, or access would look for the program in the current
  // directory.
  b_Installed = !path.empty() && ::access(program.c_str(), X_OK) == 0;
  // Once open, the meeting place is kept; a later call tries again only if opening failed.
  if (b_Installed && !b_Meeting) b_Meeting = link_.SetRendezvous(carriage::RendezvousDirFromEnvironment());
}

void ct_TermLinkAdaptor::SetStartOptions(uint16_t mode, uint16_t number, const char* text) {
  link_.SetStartOptions(mode, number, text);
}

void ct_TermLinkAdaptor::Connect(HWND frame, int start) {
  // Nothing to start and nobody to meet: the status shows there is no link.
  if (!b_Meeting) return;
  link_.Connect(frame, start);
}

int ct_TermLinkAdaptor::AcquireSpeller(HWND window) {
  return link_.AcquireSpeller(60000, [window](MSG& msg) { return TakeBusyMessage(msg, window); });
}

void ct_TermLinkAdaptor::OnAck(HWND, WPARAM server, LPARAM atoms) { link_.OnAck(server, atoms); }

void ct_TermLinkAdaptor::OnTerminate(HWND, WPARAM, LPARAM) { link_.OnTerminate(); }

}  // namespace app
