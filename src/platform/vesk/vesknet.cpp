/*
 * Looks up a text in an in-memory set of segments and hands the matches out one by one. Load fills
 * the memory through the store, BeginSearch puts its hits in ao_Hits, NextHit steps through them,
 * and GetTarget takes a key that NextHit gave out. Keys are plain indexes into ao_Hits, so a new
 * search, a Load or a Reset makes earlier keys stale. The lookups answer only while i_State is at
 * least kLoaded. SetTagPatterns and a successful StoreUnit set b_Dirty, which makes the next Load
 * build the memory anew.
 */
#include "platform/vesk/vesknet.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/dusmora/langtable.h"

namespace {

// The document a file belongs to: its absolute path without the extension.
std::string DocOf(const ct_FileName* name) {
  // The empty result means no document; BeginSearch then leaves no segment out and gives no
  // context.
  if (name == nullptr || name->GetStr()[0] == '\0') return {};
  std::error_code ec;
  // A path whose last parts do not exist is still resolved, so the file need not be on disk. The
  // name /w/a/../doc.txt gives /w/doc.
  const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(name->GetStr(), ec), ec);
  if (ec) return {};
  return (p.parent_path() / p.stem()).string();
}

}  // namespace

ct_VeskNet* GetVeskNet() {
  static ct_VeskNet net;
  return &net;
}

void ct_VeskNet::Load(const char* networkFile, const char* sourceCode, const char* targetCode) {
  // The newlines keep the parts apart: "ab" with "c" and "a" with "bc" give different keys. The
  // directory is part of the key, so changing it forces a full load.
  const std::string key = std::string(networkFile ? networkFile : "") + '\n' + (sourceCode ? sourceCode : "") + '\n' +
                          (targetCode ? targetCode : "") + '\n' + s_PairDir;
  i_Reattach = 1;
  u_PairsRead = 0;
  // The quick way is open only to the same, still open network. A dirty memory must take the full
  // way, because UpdateMemory reads pairs but no stored units.
  if (i_State >= kLoaded && key == s_LoadedKey && !b_Dirty && o_Store.IsOpen()) {
    // Hits refer to units by number, and the update below may change the units, so the hits go
    // first.
    ao_Hits.clear();
    u_Next = 0;
    const bool refreshed = o_Store.Refresh(s_PairDir, s_SourceCode, s_TargetCode);
    u_PairsRead = o_Store.LastRead();
    // If either step fails, control falls through, and Reset throws away a memory that was only
    // partly updated.
    if (refreshed && UpdateMemory()) return;
  }
  Reset();
  i_Reattach = 1;
  // Stays 1 on each early return below; kLoaded is set only after the memory is filled.
  i_State = 1;
  s_SourceCode = sourceCode ? sourceCode : "";
  s_TargetCode = targetCode ? targetCode : "";
  i_LangType = GetLangTable().GetScript(s_SourceCode.c_str());
  if (networkFile == nullptr || *networkFile == '\0' || s_SourceCode.empty() || s_TargetCode.empty()) return;
  o_Memory.SetTagPatterns(&ao_TagPatterns);
  if (!o_Store.Open(networkFile)) return;
  const bool refreshed = o_Store.Refresh(s_PairDir, s_SourceCode, s_TargetCode);
  // Added, since the quick way may have read pairs before it fell through: 2 there and 0 here
  // still report 2.
  u_PairsRead += o_Store.LastRead();
  if (!refreshed || !o_Store.LoadInto(o_Memory, s_SourceCode, s_TargetCode, i_LangType, &ao_TagPatterns)) {
    o_Store.Close();
    o_Memory.Clear();
    return;
  }
  i_State = kLoaded;
  s_LoadedKey = key;
  b_Dirty = false;
}

// Only the pairs the refresh read are loaded again, while the units the
// memory skips stay a minority; then the memory is built anew.
bool ct_VeskNet::UpdateMemory() {
  // Targets that are gone are only marked as stored, while changed ones are removed. The removal
  // must come before LoadPairsInto, or it would take out the units just loaded.
  for (const std::string& target : o_Store.GoneTargets()) o_Memory.MarkStored(target);
  for (const std::string& target : o_Store.ChangedTargets()) o_Memory.RemoveFile(target);
  if (!o_Store.LoadPairsInto(o_Memory, o_Store.ChangedPairs(), i_LangType, &ao_TagPatterns)) return false;
  // False makes Load start over. With 101 units the limit is 50, so 50 dead units are kept and 51
  // cause a rebuild.
  return o_Memory.DeadCount() <= o_Memory.UnitCount() / 2;
}

void ct_VeskNet::SetTagPatterns(const std::vector<std::string>& patterns, int caseSensitive) {
  ao_TagPatterns.clear();
  for (const std::string& p : patterns) ao_TagPatterns.emplace_back(p.c_str(), caseSensitive, 0);
  o_Memory.SetTagPatterns(&ao_TagPatterns);
  // Units already loaded were read with the old patterns, so the quick way must not keep them.
  b_Dirty = true;
}

void ct_VeskNet::Attach(TWindow* window) {
  po_Window = window;
  // Answers the request that Load raised. The window is only remembered here, not owned.
  i_Reattach = 0;
}

int16_t ct_VeskNet::BeginSearch(const char* text, const ct_FileName* networkText, uint16_t ownSegment) {
  ao_Hits.clear();
  u_Next = 0;
  if (i_State < kLoaded || text == nullptr) return 0;
  std::string query = text;
  // StoreUnit trims in the same way, so outer blanks do not spoil a match with a stored unit.
  vesk::TrimBlanks(query);
  vesk::SearchOptions options;
  // Hit keys are 16-bit.
  options.u_Limit = std::min<std::size_t>(u_MaxHits, INT16_MAX);
  options.i_Threshold = i_Threshold;
  options.s_Doc = DocOf(networkText);
  std::string prev, next;
  // The own segment is left out; its neighbours give the context.
  const int64_t own = ownSegment != 0 && !options.s_Doc.empty() ? o_Memory.FindInDoc(options.s_Doc, ownSegment) : -1;
  if (own >= 0) {
    options.i_Exclude = own;
    const vesk::Unit& unit = o_Memory.GetUnit(static_cast<uint32_t>(own));
    const int64_t p = o_Memory.Find(unit.u_File, static_cast<uint16_t>(ownSegment - 1));
    const int64_t n = o_Memory.Find(unit.u_File, static_cast<uint16_t>(ownSegment + 1));
    // Context is given only when both neighbours are found. The options hold pointers, so prev and
    // next are declared outside this block and live until Search returns.
    if (p >= 0 && n >= 0) {
      prev = o_Memory.GetUnit(static_cast<uint32_t>(p)).s_Source;
      next = o_Memory.GetUnit(static_cast<uint32_t>(n)).s_Source;
      options.ps_Prev = &prev;
      options.ps_Next = &next;
    }
  }
  ao_Hits = o_Memory.Search(query, i_LangType, options);
  return static_cast<int16_t>(std::min<std::size_t>(ao_Hits.size(), INT16_MAX));
}

int16_t ct_VeskNet::NextHit(Text* oldSource, ct_FileName* hitFile, int16_t* hitKey, int16_t* hitSegment,
                            int16_t* match) {
  if (i_State < kLoaded || u_Next >= ao_Hits.size()) return kNoMoreHits;
  // The key is the index before the step: the first hit has key 0.
  const std::size_t key = u_Next++;
  const vesk::Hit& hit = ao_Hits[key];
  const vesk::Unit& unit = o_Memory.GetUnit(hit.u_Unit);
  if (oldSource) oldSource->Assign(unit.s_Source.c_str());
  if (hitKey) *hitKey = static_cast<int16_t>(key);
  if (hitSegment) *hitSegment = static_cast<int16_t>(unit.u_Seg);
  if (match) *match = hit.i_Match;
  if (unit.b_Stored) {
    if (hitFile) *hitFile = "";
    return kStoredUnit;
  }
  const std::string& path = o_Memory.GetFile(unit.u_File).s_Target;
  if (hitFile) *hitFile = path.c_str();
  // An unreadable file still fills the outputs and uses up the hit, so the caller can simply ask
  // for the next one.
  return ::access(path.c_str(), R_OK) == 0 ? kFileHit : kPassOver;
}

int16_t ct_VeskNet::GetTarget(Text* translation, int16_t* hitKey, int16_t* /*hitSegment*/) {
  // Emptied first, so a bad key leaves no earlier translation behind.
  if (translation) translation->Assign("");
  if (i_State < kLoaded || hitKey == nullptr || *hitKey < 0 || static_cast<std::size_t>(*hitKey) >= ao_Hits.size())
    return 0;
  const vesk::Unit& unit = o_Memory.GetUnit(ao_Hits[static_cast<std::size_t>(*hitKey)].u_Unit);
  if (translation) translation->Assign(unit.s_Target.c_str());
  return unit.b_Stored ? kStoredUnit : static_cast<int16_t>(unit.u_State);
}

void ct_VeskNet::Reset() {
  o_Store.Close();
  o_Memory.Clear();
  ao_Hits.clear();
  u_Next = 0;
  i_State = 0;
  s_LoadedKey.clear();
}

bool ct_VeskNet::StoreUnit(const std::string& source, const std::string& target, uint16_t state) {
  std::string src = source, tgt = target;
  vesk::TrimBlanks(src);
  vesk::TrimBlanks(tgt);
  const bool stored = o_Store.IsOpen() && o_Store.AddStoredUnit(s_SourceCode, s_TargetCode, src, tgt, state);
  // A failed store must not clear a mark set earlier.
  b_Dirty = b_Dirty || stored;
  return stored;
}
