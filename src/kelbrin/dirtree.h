// ct_DirTree: walks a directory and all its sub-directories and gives every
// matching file (or directory) as a full file name. Each directory lists its
// own matches first, then the entries of each sub-directory that matches the
// directory pattern, depth first, in byte order of the names. "." and ".."
// are never listed or entered, nor are links to directories entered.
//
// The walk keeps one walker per level in a chain of sub-walkers; it moves
// along the chain in loops, so a deep tree costs no stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kelbrin/dirscan.h"
#include "kelbrin/filename.h"
#include "kelbrin/timedate.h"

class ct_DirTree {
 public:
  // Empty name, empty scan, no sub-walker, inactive.
  ct_DirTree() = default;
  ct_DirTree(const char* path, const char* dirPattern);
  ~ct_DirTree() { Clear(); }
  ct_DirTree(const ct_DirTree&) = delete;
  ct_DirTree& operator=(const ct_DirTree&) = delete;

  // path: an optional directory and a name pattern for the entries;
  // dirPattern selects the sub-directories to enter. Inactive after it.
  void SetPath(const char* path, const char* dirPattern);
  // Start the walk over matching files, or over matching directories.
  void ResetFile();
  void ResetDirectory();
  // Moves to the next entry of the whole tree.
  void Next();

  int IsActive() const { return s_Active; }
  // Of the current entry; each needs an active walk.
  const ct_FileName& operator()() const;
  int64_t GetSize() const;
  void GetTime(ct_TimeDate& time) const;
  int IsReadOnly() const;

  // Low-level members.
  // The innermost walker.
  ct_DirTree* This();
  const ct_DirTree* This() const;
  // Drops the sub-walker and the whole chain below it.
  void Clear();
  // The name part of this level's name becomes the scan's match.
  void CorrectName();
  // Starts the sub-walker for the directory just found on its own entries;
  // false when the directory is not entered (its path would be too long for
  // the host).
  bool ResetSub();

 private:
  void Start(int directories);
  // This level's first, or next, own entry: a match of the file pattern.
  bool StartOwn();
  bool MoveOwn();
  // The scan moves to this level's next sub-directory to enter and its
  // sub-walker starts there; false when none is left.
  bool NextSubdir();
  // Goes on from the innermost walker of chain until an entry is found or
  // the walk is over. got: the innermost walker already has its entry.
  void Continue(std::vector<ct_DirTree*>& chain, bool got);

  std::string co_FilePattern;
  std::string co_DirPattern;
  int16_t s_Directories = 0;
  int16_t s_Active = 0;
  ct_DirTree* po_Sub = nullptr;  // owned
  ct_FileName co_Name;
  ct_DirScan co_Scan;
  bool b_InSubdirs = false;  // the scan lists the sub-directories to enter
};
