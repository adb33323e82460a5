#include "kelbrin/binfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "kelbrin/timedate.h"

namespace {


// One error number for the whole program, as the run time kept it: the
// number of the last file call that failed, whatever called it.
int i_LastErrNo = 0;

void KeepErrNo() { i_LastErrNo = errno; }

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Reads n bytes at off; false on an error. Bytes the file no longer has
// (another program cut it) read as zeros.
bool ReadAt(int fd, char* buf, size_t n, int64_t off) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = pread(fd, buf + done, n - done, off + static_cast<int64_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) {
      std::memset(buf + done, 0, n - done);
      return true;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool WriteAt(int fd, const char* buf, size_t n, int64_t off) {
  size_t done = 0;
  while (done < n) {
    const ssize_t put = pwrite(fd, buf + done, n - done, off + static_cast<int64_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// The deny-write share: an open-file-description lock over the whole file,
// which conflicts with every other writer's lock, in this process or another.
bool LockForWriting(int fd) {
  struct flock lk = {};
  lk.l_type = F_WRLCK;
  lk.l_whence = SEEK_SET;
  lk.l_start = 0;
  lk.l_len = 0;
  return fcntl(fd, F_OFD_SETLK, &lk) == 0;
}

bool IsPowerOfTwo(unsigned n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

uint16_t ct_BinFile::u_BufferSize = 4096;

void ct_BinFile::SetBufferSize(unsigned size) {
  KB_REQUIRE(IsPowerOfTwo(size) && size <= 0x8000u, kb::mod::BinFile, 78);
  u_BufferSize = static_cast<uint16_t>(size);
}

int ct_BinFile::GetErrNo() { return i_LastErrNo; }

bool ct_BinFile::AllocBuffer() {
  u_Capacity = u_BufferSize;
  pc_Buffer = new (std::nothrow) char[u_Capacity];
  pc_Window = pc_Buffer;
  return pc_Buffer != nullptr;
}

ct_BinFile::ct_BinFile() { KB_REQUIRE(AllocBuffer(), kb::mod::BinFile, 30); }

ct_BinFile::ct_BinFile(const char* name, int textMode) {
  KB_REQUIRE(AllocBuffer(), kb::mod::BinFile, 45);
  SetTextModeFlag(textMode);
  Assign(name);
  OpenCond();
}

ct_BinFile::~ct_BinFile() {
  if (IsOpen()) {
    if (s_Status == 1)
      Close();
    else
      ClearError();
  }
  delete[] pc_Buffer;
  delete[] pc_Ahead;
}

void ct_BinFile::Assign(const char* name) {
  KB_REQUIRE(name != nullptr && std::strlen(name) < PATH_MAX && !IsOpen(), kb::mod::BinFile, 88);
  co_Name = name;
  s_Status = 1;
}

void ct_BinFile::Open(fomode mode) {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 99);
  const bool writing = mode == 0;
  const int fd = ::open(co_Name.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  struct stat st = {};
  const bool opened = fd >= 0 && (!writing || LockForWriting(fd)) && fstat(fd, &st) == 0;
  TakeHandle(fd, opened, st.st_size);
}

void ct_BinFile::TakeHandle(int fd, bool opened, int64_t size) {
  if (!opened) {
    KeepErrNo();
    if (fd >= 0) ::close(fd);
    s_Status = 0;
    return;
  }
  i_Handle = fd;
  s_Status = 1;
  s_Dirty = 0;
  i_Size = size;
  i_Window = -1;
  i_AheadStart = -1;
  Seek(0);
}

void ct_BinFile::OpenNew() {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 115);
  // Emptied only once the lock is held: a file another writer holds is
  // refused as it stands.
  const int fd = ::open(co_Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  const bool opened = fd >= 0 && LockForWriting(fd) && ftruncate(fd, 0) == 0;
  TakeHandle(fd, opened, 0);
}

void ct_BinFile::OpenCond() {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 130);
  if (Exist())
    Open(0);
  else
    OpenNew();
}

void ct_BinFile::Close() {
  KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 156);
  Flush();
  const bool flushed = s_Status == 1;
  const bool closed = ::close(i_Handle) == 0;
  if (!closed) KeepErrNo();
  i_Handle = -1;
  i_Window = -1;
  i_AheadStart = -1;
  s_Dirty = 0;
  s_Status = flushed && closed ? 1 : 0;
}

void ct_BinFile::ClearError() {
  if (IsOpen()) {
    if (s_Status == 1) Flush();
    if (::close(i_Handle) != 0) KeepErrNo();
    i_Handle = -1;
    i_Window = -1;
    i_AheadStart = -1;
    s_Dirty = 0;
  }
  s_Status = 0;
}

void ct_BinFile::GetTime(ct_TimeDate& td) {
  KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 190);
  struct stat st = {};
  if (fstat(i_Handle, &st) != 0) {
    KeepErrNo();
    s_Status = 0;
    return;
  }
  td.SetHostTime(st.st_mtim);
}

int ct_BinFile::SetTime(const ct_TimeDate& td) {
  KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 202);
  // Bytes written later would move the time again: write them first.
  Flush();
  if (s_Status != 1) return 0;
  const timespec when = td.GetHostTime();
  if (when.tv_sec == -1) {
    errno = EINVAL;
    KeepErrNo();
    s_Status = 0;
    return 0;
  }
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  if (futimens(i_Handle, times) != 0) {
    KeepErrNo();
    s_Status = 0;
  }
  return s_Status;
}

int ct_BinFile::Exist() const {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 218);
  struct stat st = {};
  return stat(co_Name.c_str(), &st) == 0;
}

// Read-only as the attribute was: no write permission bit at all, whoever
// asks; and also when this user may not write it, or it does not exist.
int ct_BinFile::IsReadOnly() const {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 225);
  struct stat st = {};
  if (stat(co_Name.c_str(), &st) != 0) return 1;
  if ((st.st_mode & kWriteBits) == 0) return 1;
  return access(co_Name.c_str(), W_OK) != 0;
}

int ct_BinFile::SetWrite() {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 232);
  struct stat st = {};
  const bool ok = stat(co_Name.c_str(), &st) == 0 && chmod(co_Name.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
  if (!ok) KeepErrNo();
  s_Status = ok ? 1 : 0;
  return s_Status;
}

int ct_BinFile::SetReadOnly() {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 239);
  struct stat st = {};
  const bool ok = stat(co_Name.c_str(), &st) == 0 && chmod(co_Name.c_str(), st.st_mode & 07777 & ~kWriteBits) == 0;
  if (!ok) KeepErrNo();
  s_Status = ok ? 1 : 0;
  return s_Status;
}

int ct_BinFile::Rename(const char* newName) {
  KB_REQUIRE(!co_Name.empty() && !IsOpen() && newName != nullptr && newName[0] != '\0', kb::mod::BinFile, 336);
  const char* from = co_Name.c_str();
  bool ok = renameat2(AT_FDCWD, from, AT_FDCWD, newName, RENAME_NOREPLACE) == 0;
  if (!ok && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
    // A file system without the no-replace rename: a new link fails when
    // the target exists.
    ok = link(from, newName) == 0;
    if (ok) {
      if (unlink(from) != 0) {
        const int err = errno;
        unlink(newName);
        errno = err;
        ok = false;
      }
    }
  }
  if (!ok) KeepErrNo();
  s_Status = ok ? 1 : 0;
  return s_Status;
}

int ct_BinFile::Erase() {
  KB_REQUIRE(!co_Name.empty() && !IsOpen(), kb::mod::BinFile, 343);
  bool ok = false;
  struct stat st = {};
  if (stat(co_Name.c_str(), &st) != 0) {
    KeepErrNo();
  } else if (IsReadOnly()) {
    i_LastErrNo = EACCES;  // as the old system refused it
  } else {
    ok = unlink(co_Name.c_str()) == 0;
    if (!ok) KeepErrNo();
  }
  s_Status = ok ? 1 : 0;
  return s_Status;
}

// Windows read one after the other come out of one read of several: the
// window is still loaded, and checked, one at a time, in place among the
// bytes read ahead. Its capacity fits there too: the read ahead begins at a
// window and holds whole windows but for the file's last.
bool ct_BinFile::WindowFromAhead(int64_t window, size_t n) {
  if (n == 0 || u_Capacity >= kAheadBytes) return false;
  const bool held =
      i_AheadStart >= 0 && window >= i_AheadStart && window + static_cast<int64_t>(n) <= i_AheadStart + i_AheadLen;
  if (!held) {
    // Only a file with more than this window ahead is worth the larger read.
    if (i_Size - window <= static_cast<int64_t>(u_Capacity)) return false;
    if (pc_Ahead == nullptr) pc_Ahead = new (std::nothrow) char[kAheadBytes];
    if (pc_Ahead == nullptr) return false;
    const int64_t rest = i_Size - window;
    const size_t want = static_cast<size_t>(rest < kAheadBytes ? rest : kAheadBytes);
    i_AheadStart = -1;
    if (!ReadAt(i_Handle, pc_Ahead, want, window)) return false;
    i_AheadStart = window;
    i_AheadLen = static_cast<int64_t>(want);
  }
  pc_Window = pc_Ahead + (window - i_AheadStart);
  return true;
}

void ct_BinFile::LoadWindow(int64_t window) {
  Flush();
  if (s_Status != 1) return;
  i_Window = window;
  const int64_t rest = i_Size - window;
  const size_t n = static_cast<size_t>(rest < u_Capacity ? rest : u_Capacity);
  if (!WindowFromAhead(window, n)) {
    pc_Window = pc_Buffer;
    if (!ReadAt(i_Handle, pc_Buffer, n, window)) {
      KeepErrNo();
      s_Status = 0;
      return;
    }
  }
  // A NUL byte means the file is no text file.
  if (s_TextMode && std::memchr(pc_Window, '\0', n) != nullptr) s_Status = 0;
}

void ct_BinFile::Flush() {
  KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 312);
  if (!s_Dirty) return;
  i_AheadStart = -1;  // the bytes read ahead may be older than these
  const int64_t rest = i_Size - i_Window;
  const size_t n = static_cast<size_t>(rest < u_Capacity ? rest : u_Capacity);
  if (!WriteAt(i_Handle, pc_Window, n, i_Window)) {
    KeepErrNo();
    s_Status = 0;
  }
  s_Dirty = 0;
}

void ct_BinFile::ChangeSize(int64_t size) {
  KB_REQUIRE(s_Status == 1, kb::mod::BinFile, 287);
  KB_REQUIRE(IsOpen(), kb::mod::BinFile, 288);
  Flush();
  if (s_Status != 1) return;
  if (ftruncate(i_Handle, size) != 0) {  // a negative size fails here
    KeepErrNo();
    s_Status = 0;
    return;
  }
  i_Size = size;
  i_Window = -1;
  i_AheadStart = -1;
  Seek(size < i_Pos ? size : i_Pos);
}

void ct_BinFile::Get(char& c) {
  KB_REQUIRE(s_Status == 1 && IsOpen() && i_Pos < i_Size, kb::mod::BinFile, 360);
  c = pc_Window[i_Pos - i_Window];
  Seek(i_Pos + 1);
}

void ct_BinFile::Get(unsigned char& c) {
  KB_REQUIRE(s_Status == 1 && IsOpen() && i_Pos < i_Size, kb::mod::BinFile, 387);
  c = static_cast<unsigned char>(pc_Window[i_Pos - i_Window]);
  Seek(i_Pos + 1);
}

void ct_BinFile::Put(const char c) {
  KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 371);
  pc_Window[i_Pos - i_Window] = c;
  if (i_Pos == i_Size) ++i_Size;
  s_Dirty = 1;
  Seek(i_Pos + 1);
}

void ct_BinFile::Put(const unsigned char c) {
  KB_REQUIRE(s_Status == 1 && IsOpen(), kb::mod::BinFile, 398);
  pc_Window[i_Pos - i_Window] = static_cast<char>(c);
  if (i_Pos == i_Size) ++i_Size;
  s_Dirty = 1;
  Seek(i_Pos + 1);
}

void ct_BinFile::Get(void* dest, int64_t n) {
  KB_REQUIRE(s_Status == 1 && IsOpen() && n >= 0 && n <= i_Size - i_Pos, kb::mod::BinFile, 415);
  char* out = static_cast<char*>(dest);
  int64_t piece = i_Window + u_Capacity - i_Pos;
  while (n > 0 && s_Status == 1) {
    if (piece > n) piece = n;
    std::memcpy(out, pc_Window + (i_Pos - i_Window), static_cast<size_t>(piece));
    Seek(i_Pos + piece);
    n -= piece;
    out += piece;
    piece = u_Capacity;
  }
}

void ct_BinFile::Put(const void* src, int64_t n) {
  KB_REQUIRE(s_Status == 1 && IsOpen() && n >= 0, kb::mod::BinFile, 447);
  const char* in = static_cast<const char*>(src);
  int64_t piece = i_Window + u_Capacity - i_Pos;
  while (n > 0 && s_Status == 1) {
    if (piece > n) piece = n;
    std::memcpy(pc_Window + (i_Pos - i_Window), in, static_cast<size_t>(piece));
    if (i_Pos + piece > i_Size) i_Size = i_Pos + piece;
    s_Dirty = 1;
    Seek(i_Pos + piece);
    n -= piece;
    in += piece;
    piece = u_Capacity;
  }
}

int64_t ct_BinFile::ReadAhead(int64_t offset, void* dest, int64_t n) const {
  if (s_Status != 1 || !IsOpen() || s_Dirty || offset < 0 || n < 0) return -1;
  if (offset >= i_Size) return 0;
  const int64_t count = n < i_Size - offset ? n : i_Size - offset;
  if (!ReadAt(i_Handle, static_cast<char*>(dest), static_cast<size_t>(count), offset)) return -1;
  return count;
}
