/*
 * Loads the rules of one file format, checks a pair of segment copies by them and puts each
 * finding to the user. For each rule the matches of both texts are collected as positions,
 * compared, and then cut out of both copies before the next rule runs. A question answered No
 * travels back as false through the comparison and the check. The rule set lives for the whole
 * process and remembers its format name, which decides whether a load reads the file again.
 */
#include "translation/tagrules.h"

#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"
#include "translation/tagtest_reader.h"

ct_TagRuleSet* ct_TagRuleSet::TheRules() {
  static ct_TagRuleSet rules;
  return &rules;
}

void ct_TagRuleSet::Clear() {
  a_Rules.DelAll();
  // Emptying the name too makes the next load of a named format read the file again.
  co_Section.Assign("");
}

bool ct_TagRuleSet::AddRule(const char* line) {
  // The element is added first and parsed in place. Array indexes start at 1, so 0 can report
  // failure, and a line that does not parse takes its element away again.
  const uint16_t at = a_Rules.AddLast(nullptr);
  if (at == 0) return false;  // the array is full
  if (a_Rules[at].Parse(line)) return true;
  a_Rules.Delete(at);
  return false;
}

void ct_TagRuleSet::Load(const char* format) {
  const std::string dir = GetPaths().GetProgramPath();
  LoadFrom(dusmora::FindFileNoCase(dir, kFileName), format, GetProjectSettings().a_TagPatterns);
}

void ct_TagRuleSet::LoadFrom(const std::string& path, const char* format,
                             const std::vector<ct_TagPattern>& fallback) {
  if (format == nullptr) format = "";
  if (std::strlen(format) > Text::kMaxLen) format = "";
  if (co_Section.CompTo(format, 1) == 0) return;
  Clear();
  co_Section.Assign(format);

  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  ct_TagTestReader reader(format);
  char chunk[16384];
  bool wanted = true;
  while (wanted) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n == 0) break;
    wanted = reader.Feed(chunk, n);
  }
  // A read error ends the file where it happened: what came before counts.
  std::fclose(file);
  reader.End();

  // Lines that fail to parse are dropped one by one, so the fallback patterns also step in when
  // the section is missing or none of its lines is valid.
  for (const std::string& line : reader.RuleLines()) AddRule(line.c_str());
  if (a_Rules.GetLen() != 0) return;
  for (const ct_TagPattern& p : fallback) {
    // The flags stand in the order Parse reads them: expression, case, order. Project patterns are
    // thus always regular expressions without an order check.
    const std::string line = (p.u_CaseSensitive ? "1 1 0 " : "1 0 0 ") + p.s_Pattern;
    AddRule(line.c_str());
  }
}

// --- the tag check ----------------------------------------------------------

void ct_TagRuleSet::CollectMatches(const ct_StrExpr& rule, const Text& text, Matches& matches) {
  const unsigned end = text.GetLen();
  int16_t pos = 0;
  while (static_cast<unsigned>(pos) < end) {
    int16_t at = pos;
    uint16_t len = 0;
    if (!rule.Search(text, at, len)) break;
    // An empty match would be found at the same place for ever, so the search moves on by one
    // character.
    if (len == 0) {
      if (at >= INT16_MAX) break;
      pos = static_cast<int16_t>(at + 1);
      continue;
    }
    const ct_TagMatch m{0, static_cast<uint16_t>(at), len};
    if (matches.AddLast(&m) == 0) break;
    const int next = at + len;
    if (next > INT16_MAX) break;
    pos = static_cast<int16_t>(next);
  }
}

namespace {

// The characters of a match, cut at the end of the text.
ct_TagRuleSet::Text MatchText(const ct_TagRuleSet::Text& text, const ct_TagMatch& m) {
  if (m.u_Pos > text.GetLen()) return {};
  return ct_TagRuleSet::Text(text, m.u_Pos, m.u_Len);
}

}  // namespace

bool ct_TagRuleSet::CompareMatches(const Text& target, Matches& targetMatches, const Text& source,
                                   const Matches& sourceMatches, int order, int csens, HWND window) {
  // The target index at which the next source match should stand; it matters only for rules with
  // the order flag.
  unsigned expected = 1;
  for (uint16_t s = 1; s <= sourceMatches.GetLen(); ++s) {
    const Text t = MatchText(source, sourceMatches[s]);
    uint16_t found = 0;
    for (uint16_t i = 1; i <= targetMatches.GetLen() && found == 0; ++i) {
      // Each target match serves one source match, so a tag that occurs twice in the source must
      // occur twice in the target.
      if (targetMatches[i].u_Used) continue;
      if (MatchText(target, targetMatches[i]).CompTo(t, csens) == 0) found = i;
    }
    if (order && found != 0 && found != expected) {
      if (!AskIgnore(window, kTagOrder, t.GetStr())) return false;
      // After an ignored finding, counting goes on from the place found: a tag at 3 where 1 was
      // expected makes 4 the next expected place, so the tags that follow it in step raise no
      // further question.
      expected = found;
    }
    if (found != 0) {
      targetMatches[found].u_Used = 1;
      ++expected;
      continue;
    }
    if (!AskIgnore(window, kTagMissing, t.GetStr())) return false;
    if (order) {
      // A used placeholder fills the gap of the missing tag. With source <a><b><c> and target
      // <a><c>, it goes in at 2, which moves <c> to 3, where it is expected. A target with at
      // least as many matches gets none: in <a><x><c> the <x> already fills the gap.
      if (targetMatches.GetLen() < sourceMatches.GetLen()) {
        uint16_t lastUsed = 0;
        for (uint16_t i = 1; i <= targetMatches.GetLen(); ++i)
          if (targetMatches[i].u_Used) lastUsed = i;
        const ct_TagMatch placeholder{1, 0, 0};
        targetMatches.Ins(static_cast<uint16_t>(lastUsed + 1), &placeholder);
      }
      ++expected;
    }
  }
  for (uint16_t i = 1; i <= targetMatches.GetLen(); ++i) {
    if (targetMatches[i].u_Used) continue;
    if (!AskIgnore(window, kTagAdded, MatchText(target, targetMatches[i]).GetStr())) return false;
  }
  return true;
}

void ct_TagRuleSet::RemoveMatches(Text& text, const Matches& matches) {
  // Going backwards keeps the earlier positions valid, since a deletion shifts only the text
  // behind it.
  for (uint16_t i = matches.GetLen(); i >= 1; --i) {
    const ct_TagMatch& m = matches[i];
    if (m.u_Pos >= text.GetLen()) continue;
    text.Delete(m.u_Pos, m.u_Len);
  }
}

bool ct_TagRuleSet::CheckTags(Text& target, Text& source, HWND window) {
  for (uint16_t r = 1; r <= a_Rules.GetLen(); ++r) {
    const ct_StrExpr& rule = a_Rules[r];
    Matches targetMatches;
    Matches sourceMatches;
    CollectMatches(rule, target, targetMatches);
    CollectMatches(rule, source, sourceMatches);
    if (!CompareMatches(target, targetMatches, source, sourceMatches, rule.i_Order, rule.i_Case, window))
      return false;
    // The matches are only positions, so the texts must stay unchanged until the comparison has
    // read them. The next rule collects its own matches from the shortened copies.
    RemoveMatches(target, targetMatches);
    RemoveMatches(source, sourceMatches);
  }
  return true;
}

// --- asking -----------------------------------------------------------------

namespace {

const char* EnglishString(int number) {
  switch (number) {
    case ct_TagRuleSet::kCaption: return "FMT  Check";
    case ct_TagRuleSet::kNumberMissing: return "Number \"%s\" not found, ignore?";
    case ct_TagRuleSet::kTagMissing: return "Tag \"%s\" not found, ignore?";
    case ct_TagRuleSet::kTagOrder: return "Order of tags is different - \"%s\", ignore?";
    case ct_TagRuleSet::kTagAdded: return "Tag \"%s\" was added to target file, ignore?";
    default: return "";
  }
}

std::string LoadText(int number) {
  char text[ct_TagRuleSet::kMaxStringText + 1] = {};
  const int id = number + GetSettings().i_UiBase;
  // A string that cannot be loaded is replaced by the built-in English one, so the question still
  // has its wording.
  if (id > 0 && LoadString(0, static_cast<UINT>(id), text, sizeof text) > 0) return text;
  return EnglishString(number);
}

}  // namespace

std::string ct_TagRuleSet::FormatQuestion(const std::string& format, const char* arg, std::size_t cap, int type) {
  if (cap == 0) return {};
  const std::size_t room = cap - 1;
  std::string head;
  std::string tail;
  bool hasArg = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    std::string& out = hasArg ? tail : head;
    // "%%" gives one percent sign, and only the first "%s" takes the argument; a later one stays
    // as plain text.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      ++i;
    } else if (!hasArg && format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      hasArg = true;
      ++i;
    } else {
      out.push_back(format[i]);
    }
  }
  std::string a = hasArg && arg != nullptr ? arg : "";
  const std::size_t fixed = head.size() + tail.size();
  if (fixed + a.size() > room) {
    static constexpr char kEllipsis[] = "...";
    // With cap 250, room is 249; the English text for a missing tag has 25 fixed bytes, so 249 -
    // 25 - 3 leaves 221 bytes of the argument.
    const std::size_t keep = room > fixed + 3 ? room - fixed - 3 : 0;
    std::size_t cut = 0;
    while (cut < keep) {
      // A double-byte character counts as two and is left out whole when only one byte remains.
      const std::size_t n = IsDBCSLeadByte(a[cut], type) && cut + 1 < a.size() ? 2 : 1;
      if (cut + n > keep) break;
      cut += n;
    }
    a = a.substr(0, cut) + kEllipsis;
  }
  std::string question = head + a + tail;
  // Needed when the fixed text and the dots alone exceed room, because keep is then 0 and the
  // argument cannot shrink further.
  if (question.size() > room) question.resize(room);
  return question;
}

bool ct_TagRuleSet::AskIgnore(HWND window, int string, const char* text) {
  // SendMessage returns only after the window has handled the message, so this comes before the
  // box that waits for the answer.
  SendMessage(window, UM_SHOWPOSITION, 0, 0);
  const std::string question = FormatQuestion(LoadText(string), text, kQuestionSize, i_TextLang);
  const std::string caption = LoadText(kCaption);
  return MessageBox(window, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONINFORMATION) == IDYES;
}
