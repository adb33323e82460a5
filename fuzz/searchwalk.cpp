// The find, fold and replace walks over a text loaded from outside:
// "flags pattern NUL replacement NUL text". flags: bit 0 regular
// expressions, bit 1 match case, bit 2 whole words, bit 3 upwards, bit 4
// the text's languages double-byte (code page 932), bits 5-6 the fold mode
// (1 to 4), bit 7 the fold keeps one segment above and below each hit.
//
// Checks: every match the find walk stops on is a shown position of the
// text with a positive length inside its row, and the walk moves strictly
// on in its direction, so it ends; the fold never hides a text's last
// segment and marks the text when it hides one; the replace run counts no more
// replacements than matches, leaves no segment longer than a segment may
// be, and its undo gives back the loaded bytes exactly.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/cursor.h"
#include "engine/rowitems.h"
#include "engine/segmarker.h"
#include "engine/selection.h"
#include "engine/txtrows.h"
#include "engine/views.h"
#include "fuzz_support.h"
#include "platform/dusmora/errorbox.h"
#include "text_support.h"
#include "windows/foldwalk.h"
#include "windows/replacewalk.h"
#include "windows/searchwalk.h"

namespace {

std::unique_ptr<ct_TxtRows> Load(const std::string& bytes, int16_t script) {
  fuzz::ClearScratch();
  const std::string path = fuzz::ScratchDir() + "/TEXT.DEU";
  fuzz::WriteFile(path, bytes);
  auto text = std::make_unique<ct_TxtRows>(path.c_str(), 1, 1, 1, 0, 0);
  text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
  text->i_MainScript = script;
  text->i_AltScript = script;
  text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  text->Load();
  text->SetWidth(-1, 1);
  text->ResetLines();
  return text;
}

template <class P>
void Options(P& p, uint8_t flags, int16_t script) {
  p.b_RegExpr = flags & 1;
  p.b_CaseSens = (flags >> 1) & 1;
  p.b_WholeWords = (flags >> 2) & 1;
  p.i_Direction = flags & 8 ? 2 : 1;
  p.i_Origin = 2;
  p.i_Lang = script;
}

void FindAll(ct_TxtRows& text, const std::string& pattern, uint8_t flags, int16_t script) {
  ct_SearchParams p;
  p.co_Pattern.Assign(pattern.c_str());
  Options(p, flags, script);
  if (!p.Compile()) return;
  ct_Views view(&text);
  ct_Selection block(view);
  ct_Cursor cur(view);
  ct_SearchWalk walk(block);
  if (!walk.SearchOrigin(p, cur)) return;
  const bool down = p.i_Direction == 1;
  ct_TextPos last{};
  bool any = false;
  for (;;) {
    const int32_t n = walk.MatchAtCursor(p, cur);
    if (n < 0) break;
    const ct_TextPos at = cur.GetTextPos();
    FUZZ_CHECK(text.IsValidPos(at));
    FUZZ_CHECK(n >= 1 && at.i_Col + n <= text.GetRow(at.u_Seg).GetLen());
    FUZZ_CHECK(!text.IsSegHidden(at.u_Seg));
    if (any) FUZZ_CHECK(down ? last < at : at < last);
    last = at;
    any = true;
    if (!walk.StepSearchStart(p, cur, 0)) break;
  }
}

void Fold(ct_TxtRows& text, const std::string& pattern, const std::string& second, uint8_t flags, int16_t script) {
  ct_FoldParams f;
  f.co_Expr1.Assign(pattern.c_str());
  f.co_Expr2.Assign(second.c_str());
  Options(f, flags, script);
  f.i_Lang1 = f.i_Lang2 = script;
  f.i_Mode = static_cast<int16_t>(1 + ((flags >> 5) & 3));
  f.i_Above = f.i_Below = (flags & 0x80) ? 1 : 0;
  dusmora::RecordingFileErrors boxes;  // a bad expression is told, not shown
  if (!f.Compile()) return;
  ct_Views view(&text);
  ct_Selection block(view);
  FUZZ_CHECK(ct_FoldWalk(view, block).FoldMatches(f) == 1);
  FUZZ_CHECK(!text.IsSegHidden(text.GetSegCount()));
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s)
    if (text.IsSegHidden(s)) FUZZ_CHECK(text.u_SomeHidden != 0);
  ct_FoldWalk::ShowAll(view);
  text.ResetLines();
}

struct Host : ct_ReplaceHost {
  int Confirm(char*, std::size_t) override { return search::kAll; }
};

void ReplaceAll(ct_TxtRows& text, const std::string& pattern, const std::string& repl, uint8_t flags, int16_t script) {
  ct_ReplaceParams p;
  p.co_Pattern.Assign(pattern.c_str());
  p.co_Replace.Assign(repl.c_str());
  Options(p, flags, script);
  p.b_Confirm = 0;
  if (!p.Compile()) return;
  const std::string before = fuzz::Bytes(text);
  text.EndEditStep();
  const uint16_t groups = text.o_Undo.GetCurrentGroup();
  {
    ct_Views view(&text);
    ct_Selection block(view);
    ct_Cursor cur(view);
    ct_Cursor anchor(view);
    Host host;
    ct_ReplaceRun run(p, cur, anchor, block, host);
    if (!run.Walk().SearchOrigin(p, cur)) return;
    FUZZ_CHECK(run.Run() == 1);
    FUZZ_CHECK(run.u_Replacements <= run.u_Matches);
    block.Clear();
  }
  text.EndEditStep();
  for (uint16_t s = 1; s <= text.GetSegCount(); ++s) FUZZ_CHECK(text.GetRow(s).GetLen() <= engine::kRowMaxLen);
  ct_TextPos out{};
  while (text.o_Undo.GetCurrentGroup() > groups) FUZZ_CHECK(text.Undo(out) != 0);
  FUZZ_CHECK(fuzz::Bytes(text) == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const int16_t script = flags & 0x10 ? 1 : 0;
  const std::string pattern = in.Until('\0');
  const std::string repl = in.Until('\0');
  const std::string bytes = in.Rest();
  if (pattern.empty()) return 0;
  dusmora::RecordingFileErrors errors;
  auto text = Load(bytes, script);
  if (!errors.shown.empty()) return 0;
  FindAll(*text, pattern, flags, script);
  Fold(*text, pattern, repl, flags, script);
  ReplaceAll(*text, pattern, repl, flags, script);
  return 0;
}
