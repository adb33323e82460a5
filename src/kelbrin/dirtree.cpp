#include "kelbrin/dirtree.h"

#include <climits>
#include <cstring>
#include <new>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

ct_DirTree::ct_DirTree(const char* path, const char* dirPattern) {
  SetPath(path, dirPattern);
  ResetFile();
}

void ct_DirTree::SetPath(const char* path, const char* dirPattern) {
  KB_REQUIRE(dirPattern != nullptr && std::strlen(dirPattern) <= NAME_MAX, kb::mod::DirTree, 81);
  co_Name.SetAll(path, kFnOptional, kFnOptional, kFnRequired, kFnOptional);
  KB_REQUIRE(co_Name.IsValid(), kb::mod::DirTree, 82);
  Clear();
  co_Scan.SetPath(path);
  co_FilePattern = co_Name.GetFullName().GetStr();
  co_DirPattern = dirPattern;
  s_Active = 0;
  b_InSubdirs = false;
}

void ct_DirTree::ResetFile() { Start(0); }

void ct_DirTree::ResetDirectory() { Start(1); }

void ct_DirTree::Start(int directories) {
  Clear();
  s_Directories = static_cast<int16_t>(directories);
  std::vector<ct_DirTree*> chain{this};
  Continue(chain, StartOwn());
}

void ct_DirTree::Next() {
  if (!s_Active) return;  // a finished walk stays finished
  std::vector<ct_DirTree*> chain{this};
  while (chain.back()->po_Sub != nullptr) chain.push_back(chain.back()->po_Sub);
  // The innermost walker lists its own entries (one that lists
  // sub-directories always has a sub-walker).
  ct_DirTree* w = chain.back();
  Continue(chain, !w->b_InSubdirs && w->MoveOwn());
}

void ct_DirTree::Continue(std::vector<ct_DirTree*>& chain, bool got) {
  for (;;) {
    ct_DirTree* w = chain.back();
    if (got) return;
    // w has no more own entries, or its sub-walker is done.
    if (w->NextSubdir()) {
      chain.push_back(w->po_Sub);
      got = w->po_Sub->co_Scan.IsFound();  // ResetSub listed its first own entry
      continue;
    }
    if (chain.size() == 1) return;
    chain.pop_back();
  }
}

bool ct_DirTree::StartOwn() {
  b_InSubdirs = false;
  s_Active = 1;
  co_Scan.SetPath((std::string(co_Name.GetFullPath().GetStr()) + co_FilePattern).c_str());
  int found = s_Directories ? co_Scan.ResetDirectory() : co_Scan.ResetFile();
  while (found && s_Directories && IsDotEntry(co_Scan.GetFullName())) found = co_Scan.Next();
  if (found) CorrectName();
  return found;
}

bool ct_DirTree::MoveOwn() {
  int found = co_Scan.Next();
  while (found && s_Directories && IsDotEntry(co_Scan.GetFullName())) found = co_Scan.Next();
  if (found) CorrectName();
  return found;
}

bool ct_DirTree::NextSubdir() {
  int found;
  if (b_InSubdirs) {
    found = co_Scan.IsFound() && co_Scan.Next();
  } else {
    b_InSubdirs = true;
    co_Scan.SetPath((std::string(co_Name.GetFullPath().GetStr()) + co_DirPattern).c_str());
    found = co_Scan.ResetDirectory();
  }
  for (; found; found = co_Scan.Next()) {
    if (IsDotEntry(co_Scan.GetFullName()) || co_Scan.IsLink()) continue;
    if (ResetSub()) return true;
  }
  Clear();
  s_Active = 0;
  return false;
}

bool ct_DirTree::ResetSub() {
  // The sub-directory's full path, then the file pattern. A path the host
  // cannot open is not entered.
  const std::string path =
      std::string(co_Name.GetFullPath().GetStr()) + co_Scan.GetFullName() + "/" + co_FilePattern;
  if (path.size() >= PATH_MAX) return false;
  if (po_Sub == nullptr) {
    po_Sub = new (std::nothrow) ct_DirTree;
    KB_REQUIRE(po_Sub != nullptr, kb::mod::DirTree, 164);
  }
  po_Sub->Clear();
  // Not SetPath: a directory name may hold bytes (such as '*') that make the
  // composed name invalid, and the walk still goes through it.
  po_Sub->co_Name.SetAll(path.c_str(), kFnOptional, kFnOptional, kFnRequired, kFnOptional);
  po_Sub->co_Scan.SetPath(path.c_str());
  po_Sub->co_FilePattern = co_FilePattern;
  po_Sub->co_DirPattern = co_DirPattern;
  po_Sub->s_Directories = s_Directories;
  po_Sub->StartOwn();
  return true;
}

void ct_DirTree::CorrectName() { co_Name.SetFullName(co_Scan.GetFullName()); }

void ct_DirTree::Clear() {
  // Iteratively, so that a deep chain does not recurse in the destructors.
  ct_DirTree* p = po_Sub;
  po_Sub = nullptr;
  while (p != nullptr) {
    ct_DirTree* below = p->po_Sub;
    p->po_Sub = nullptr;
    delete p;
    p = below;
  }
}

ct_DirTree* ct_DirTree::This() {
  ct_DirTree* w = this;
  while (w->po_Sub != nullptr) w = w->po_Sub;
  return w;
}

const ct_DirTree* ct_DirTree::This() const {
  const ct_DirTree* w = this;
  while (w->po_Sub != nullptr) w = w->po_Sub;
  return w;
}

const ct_FileName& ct_DirTree::operator()() const {
  KB_REQUIRE(s_Active, kb::mod::DirTree, 178);
  return This()->co_Name;
}

int64_t ct_DirTree::GetSize() const {
  KB_REQUIRE(s_Active, kb::mod::DirTree, 185);
  return This()->co_Scan.GetSize();
}

void ct_DirTree::GetTime(ct_TimeDate& time) const {
  KB_REQUIRE(s_Active, kb::mod::DirTree, 195);
  This()->co_Scan.GetTime(time);
}

int ct_DirTree::IsReadOnly() const {
  KB_REQUIRE(s_Active, kb::mod::DirTree, 202);
  return This()->co_Scan.IsReadOnly();
}
