// The terminology program. Started by the editor it opens its dictionaries
// and serves the link; its own commands fill and empty a term base from
// tab-separated term lists.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/carriage/carriage.h"
#include "platform/carriage/rendezvous.h"
#include "platform/dusmora/codepage_convert.h"
#include "platform/dusmora/safe_file.h"
#include "vandelix/matcher.h"
#include "vandelix/options.h"
#include "vandelix/selftest.h"
#include "vandelix/termlist.h"
#include "vandelix/winpeer.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace {

using namespace vandelix;

constexpr std::size_t kMaxListBytes = 256u << 20;

// A base that records no page counts as CP1252, the same default Import takes for a base that does
// not exist yet.
std::string CodePageOf(ct_TermBase& base) {
  const std::string page = base.Meta("code_page");
  return page.empty() ? "CP1252" : page;
}

// Converts a list between its encoding and the base's code page; false with
// the line that cannot be converted.
bool Convert(const ct_Options& o, const std::string& from, const std::string& to, std::string& bytes,
             const std::string& file) {
  // Without an encoding the bytes are taken to be in the base's code page already and stay as they
  // are.
  if (o.encoding.empty()) return true;
  std::string out;
  std::size_t failedAt = 0;
  if (dusmora::ConvertBytes(from, to, bytes, out, &failedAt)) {
    bytes = std::move(out);
    return true;
  }
  std::size_t line = 1;
  for (std::size_t i = 0; i < failedAt && i < bytes.size(); ++i) line += bytes[i] == '\n';
  std::fprintf(stderr, "vandelix: %s:%zu: cannot be converted from %s to %s\n", file.c_str(), line, from.c_str(),
               to.c_str());
  return false;
}

// Returns 0 with the counts printed, or 2 after a message on any failure.
int Import(const ct_Options& o) {
  std::string bytes;
  bool tooLarge = false;
  if (!dusmora::ReadWholeFile(o.importFile, bytes, kMaxListBytes, &tooLarge)) {
    std::fprintf(stderr, "vandelix: %s: %s\n", o.importFile.c_str(), tooLarge ? "too large" : "cannot read");
    return 2;
  }
  // Tested ahead of Convert, so that a wrong name is reported as such and not as a line that
  // cannot be converted.
  if (!o.encoding.empty() && !dusmora::IsKnownEncoding(o.encoding)) {
    std::fprintf(stderr, "vandelix: unknown encoding %s\n", o.encoding.c_str());
    return 2;
  }
  // The list is checked whole before the base is touched (or made).
  std::string page = "CP1252";
  // The probe opens without creating, and existing lives only as long as this if statement, so it
  // is gone before the same file is opened again below.
  if (ct_TermBase existing; access(o.base.c_str(), F_OK) == 0 && existing.Open(o.base, false)) page = CodePageOf(existing);
  if (!Convert(o, o.encoding, page, bytes, o.importFile)) {
    std::fprintf(stderr, "vandelix: nothing imported\n");
    return 2;
  }
  const ct_TermList list = ParseTermList(bytes);
  if (!list.errors.empty()) {
    // A long error list is cut: 23 bad lines give 20 messages and then "3 more bad lines".
    for (std::size_t i = 0; i < list.errors.size() && i < 20; ++i)
      std::fprintf(stderr, "vandelix: %s:%zu: %s\n", o.importFile.c_str(), list.errors[i].lineNo,
                   list.errors[i].reason.c_str());
    if (list.errors.size() > 20) std::fprintf(stderr, "vandelix: %zu more bad lines\n", list.errors.size() - 20);
    std::fprintf(stderr, "vandelix: nothing imported\n");
    return 2;
  }
  ct_TermBase base;
  if (!base.Open(o.base, true)) {
    std::fprintf(stderr, "vandelix: %s: %s\n", o.base.c_str(), base.Error().c_str());
    return 2;
  }
  // A language not given on the command line keeps the base's own value, so naming just one of the
  // two leaves the other as it was.
  const std::string source = o.sourceLang.empty() ? base.SourceLang() : o.sourceLang;
  const std::string target = o.targetLang.empty() ? base.TargetLang() : o.targetLang;
  if (!base.SetLanguages(source, target)) {
    std::fprintf(stderr, "vandelix: %s: %s\n", o.base.c_str(), base.Error().c_str());
    return 2;
  }
  ct_ImportCount count;
  std::string error;
  if (!ImportTermList(base, list.lines, count, error)) {
    std::fprintf(stderr, "vandelix: %s: %s; nothing imported\n", o.base.c_str(), error.c_str());
    return 2;
  }
  std::printf("%zu new entries, %zu target terms, %zu already known\n", count.entries, count.targets, count.known);
  return 0;
}

int Export(const ct_Options& o) {
  ct_TermBase base;
  if (!base.Open(o.base, false)) {
    std::fprintf(stderr, "vandelix: %s: %s\n", o.base.c_str(), base.Error().c_str());
    return 2;
  }
  if (!o.encoding.empty() && !dusmora::IsKnownEncoding(o.encoding)) {
    std::fprintf(stderr, "vandelix: unknown encoding %s\n", o.encoding.c_str());
    return 2;
  }
  std::string out;
  if (!ExportTermList(base, out)) {
    std::fprintf(stderr, "vandelix: %s: %s\n", o.base.c_str(), base.Error().c_str());
    return 2;
  }
  // The direction is the reverse of Import's. A reported line counts lines of the exported text,
  // although the message names the base.
  if (!Convert(o, CodePageOf(base), o.encoding, out, o.base)) return 2;
  // Nothing is written until export and conversion have both succeeded, so a failure before this
  // point leaves an existing file alone.
  if (!dusmora::WriteFileSafely(o.exportFile, out)) {
    std::fprintf(stderr, "vandelix: %s: cannot write\n", o.exportFile.c_str());
    return 2;
  }
  return 0;
}

// A conversation whose connection breaks ends as if the editor had said
// goodbye, so a program started by the editor leaves with its last one.
class ct_CarriedPeer : public ct_WinPeer {
 public:
  using ct_WinPeer::ct_WinPeer;
  // The notice is tied to the window, so it can be set only once the base class has made one; a 0
  // goes back to the caller unchanged.
  HWND NewServerWindow() override {
    const HWND server = ct_WinPeer::NewServerWindow();
    if (server != 0) carriage::SetClosedNotice(server, WM_DDE_TERMINATE);
    return server;
  }
};

// Returns 1 when the directory cannot be opened, the socket cannot be listened on or the message
// loop fails, else 0.
int ServeLink(const ct_Options& o, ct_Dictionaries& dicts) {
  const std::string dir = carriage::RendezvousDirFromEnvironment();
  std::string why;
  if (!carriage::OpenRendezvous(dir, &why)) {
    std::fprintf(stderr, "vandelix: %s: %s\n", dir.c_str(), why.c_str());
    return 1;
  }
  // Done before the peer exists, so a program that cannot listen leaves without having announced
  // itself.
  if (!carriage::Listen(dir, carriage::kPeerSocketName)) {
    std::fprintf(stderr, "vandelix: cannot listen in %s (is another one running?)\n", dir.c_str());
    return 1;
  }
  int exitCode = 0;
  {
    // The inner block destroys the peer before ResetForTest runs, while dicts, which it was built
    // on, belongs to the caller and outlives it.
    ct_CarriedPeer peer(dicts);
    peer.Peer().SetExitWithLastConversation(o.startedByEditor);
    // Sockets already in the directory are connected first, so the announcement is made with those
    // connections attempted.
    for (const std::string& name : carriage::SocketsIn(dir, carriage::kEditorSocketPrefix))
      carriage::Connect(dir, name, 0);
    peer.Announce();
    MSG m;
    // Asked again after each dispatched message, because handling it may have ended the last
    // conversation, and GetMessage would then wait for a message that need not come.
    while (!peer.Peer().ShouldExit()) {
      const BOOL got = GetMessage(&m, 0, 0, 0);
      if (got == 0) break;  // told to stop
      // GetMessage returns -1 on an error, which a plain test for non-zero would take for a
      // message and dispatch m unfilled.
      if (got < 0) {
        exitCode = 1;
        break;
      }
      DispatchMessage(&m);
    }
    peer.Shutdown();
  }
  carriage::ResetForTest();
  return exitCode;
}

int Serve(const ct_Options& o) {
  const std::string dir = ProgramDirectory(o);
  ct_Dictionaries dicts;
  std::string error;
  int opened = 0;
  // The base goes in ahead of the listed dictionaries, which makes it the one that First returns.
  // A dictionary that fails to open is reported and the others are still tried.
  if (!o.base.empty()) {
    if (!dicts.Add(o.base, false, error)) std::fprintf(stderr, "vandelix: %s\n", error.c_str());
    else ++opened;
  }
  // Seeding comes before opening, as Add is told not to create the file. Opening is tried even
  // when seeding failed.
  for (const std::string& path : DictionaryPaths(o, dir)) {
    // The editor upper-cases a -M name: its list is found without case too.
    if (!SeedDictionary(path, error, ResolveName(SeedListFor(path))))
      std::fprintf(stderr, "vandelix: %s\n", error.c_str());
    if (dicts.Add(path, false, error)) ++opened;
    else std::fprintf(stderr, "vandelix: %s\n", error.c_str());
  }
  // Runs after the dictionaries are opened so that the count can be printed; failures to open do
  // not fail the test.
  if (o.selfTest) {
    const std::string failed = RunSelfTest();
    if (!failed.empty()) {
      std::fprintf(stderr, "vandelix: self test: %s\n", failed.c_str());
      return 1;
    }
    std::printf("ok: %d dictionaries\n", opened);
    return 0;
  }
  // Without either switch the program only reports how many dictionaries it could open and returns
  // 1.
  if (!o.startedByEditor && !o.serve) {
    std::fprintf(stderr, "vandelix: %d dictionaries open; -j or --serve serves the link\n", opened);
    return 1;
  }
  return ServeLink(o, dicts);
}

}  // namespace

int main(int argc, char** argv) {
  const ct_Options o = ParseOptions(argc, argv);
  // All option errors are printed at once, and nothing is opened while there is one.
  if (!o.errors.empty()) {
    for (const std::string& e : o.errors) std::fprintf(stderr, "vandelix: %s\n", e.c_str());
    return 2;
  }
  // ParseOptions has already refused both files together and either one without a base, so the
  // order of these two tests decides nothing and o.base is not empty in them.
  if (!o.importFile.empty()) return Import(o);
  if (!o.exportFile.empty()) return Export(o);
  return Serve(o);
}
