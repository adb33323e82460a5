// How the text files are written: a file is never overwritten in place. Its
// new content goes to a temporary beside it, is synced to disk and then
// renamed over the name, so the name always holds either the old complete
// content or the new. The host calls go through a replaceable layer, so a
// test can make any one of them fail.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "kelbrin/textstream.h"

namespace engine {

// The host calls of a safe write. Each gives false (or -1) on failure.
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // Creates a new file that does not exist yet, with these permission bits.
  virtual int Create(const std::string& path, mode_t mode);
  virtual bool Write(int fd, const char* bytes, std::size_t n);
  virtual bool Sync(int fd);
  virtual bool Close(int fd);
  // Replaces an existing target in one step.
  virtual bool Rename(const std::string& from, const std::string& to);
  virtual bool SyncDir(const std::string& dir);
  virtual bool Remove(const std::string& path);
};

FileLayer& GetFileLayer();
// null puts the host's own calls back. Returns the previous layer.
FileLayer* SetFileLayer(FileLayer* layer);

// A write-only text stream into a file of the layer; text mode writes LF as
// CR LF. A failed write shows as status 0; reading is misuse and fails too.
class ct_LayerOutStream : public ct_TextStream {
 public:
  ct_LayerOutStream(int fd, bool textMode) : i_Fd(fd), b_TextMode(textMode) {}
  ~ct_LayerOutStream() override = default;

  // Writes out what is buffered; false when the stream has failed.
  bool Flush();
  int64_t Written() const { return i_Written; }

  int GetStatus() const override { return s_Status; }
  int64_t GetPos() const override { return i_Written + static_cast<int64_t>(co_Buffer.size()); }
  int64_t GetSize() const override { return GetPos(); }
  int Eos() const override { return 1; }
  int DelimFound() const override { return 0; }
  void Seek(int64_t) override { s_Status = 0; }
  void SeekRel(int64_t) override { s_Status = 0; }
  void SeekEos() override {}
  char Look() override { return 0; }
  void Skip(const char*) override {}
  void Read(char& c) override { Fail(c); }
  void Write(const char c) override { Put(&c, 1); }
  void Read(unsigned char& c) override { Fail(c); }
  void Write(const unsigned char c) override { Write(static_cast<char>(c)); }
  void Read(char* buf, int32_t len, char) override;
  void Write(const char* s, char end) override;
  void Write(const char* s, unsigned n, char end) override;
  void Read(Text& s, int32_t, char) override;
  void Write(const Text& s, char end) override { Write(s.GetStr(), s.GetLen(), end); }
  void Write(const Text& s, unsigned n, char end) override { Write(s.GetStr(), n, end); }
  void Write(const int32_t v) override;

 private:
  template <class C>
  void Fail(C& c) {
    c = 0;
    s_Status = 0;
  }
  void Put(const char* p, std::size_t n);

  int i_Fd = -1;
  bool b_TextMode = true;
  int16_t s_Status = 1;
  int64_t i_Written = 0;
  std::string co_Buffer{};
};

// Writes target through a temporary in its directory: body fills the
// stream, then the temporary is synced, closed, renamed over target and the
// directory synced. mode gives the permission bits, -1 those of an existing
// target (else the default for new files). On failure the temporary is
// removed, target is untouched, and the int code is raised: 1 when the
// temporary cannot be made, 4 for every later step. An error raised by body
// passes on after the temporary is removed. The temporary is held locked
// (flock) until it is renamed or removed, so that another save's
// RemoveLeftoverTemps leaves it alone.
void ReplaceFile(const std::string& target, bool textMode, const std::function<void(ct_LayerOutStream&)>& body,
                 int mode = -1);

// Removes what saves of target that were cut off left behind: temporaries
// of its name that no running save holds and that are not brand new.
// ReplaceFile does this for its own target before it writes.
void RemoveLeftoverTemps(const std::string& target);

// Renames from over to in one step and syncs the directory; false on failure.
bool RenameOver(const std::string& from, const std::string& to);

// The directory part of a path ("." when it has none).
std::string DirOf(const std::string& path);

}  // namespace engine
