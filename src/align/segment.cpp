/*
 * Prepares segment texts for comparison and passes the comparing on. SetText cleans the stored
 * text and can build its signature, and Append joins further segments on. SignatureProbability
 * then weighs the formatting codes of the stored text, while LinguisticCoefficient and Counts work
 * on the visible text.
 */
#include "align/segment.h"

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

constexpr char kTrimmed[] = " \n\r\t";

void CutMarker(std::string& s, char close, char open) {
  // Nothing is cut unless the closing character stands at the very end and an opening one exists:
  // "Text", 0xAB, "12", 0xBB becomes "Text".
  if (s.empty() || s.back() != close) return;
  if (const size_t at = s.rfind(open); at != std::string::npos) s.erase(at);
}

}  // namespace

// The signature of an empty text needs no settings, so a segment can be created before they are
// loaded.
ct_AlignSegment::ct_AlignSegment() : p_Signature(std::make_unique<ct_Signature>("")) {}

void ct_AlignSegment::SetText(const char* stored, const char* visible, int16_t build) {
  // The old signature does not fit the new text; without build, SignatureProbability must wait
  // until BuildSignature has run.
  p_Signature.reset();
  if (stored == nullptr) {
    s_Stored.clear();
    s_Visible.clear();
  } else {
    s_Stored = stored;
    s_Visible = visible != nullptr ? visible : "";
    CutMarker(s_Stored, static_cast<char>(0xBB), static_cast<char>(0xAB));
    CutMarker(s_Stored, '\x1F', '\x1E');
    const size_t first = s_Stored.find_first_not_of(kTrimmed);
    if (first == std::string::npos)
      s_Stored.clear();
    else
      s_Stored = s_Stored.substr(first, s_Stored.find_last_not_of(kTrimmed) - first + 1);
  }
  if (build) BuildSignature();
}

void ct_AlignSegment::BuildSignature() { p_Signature = std::make_unique<ct_Signature>(s_Stored.c_str()); }

void ct_AlignSegment::Append(const ct_AlignSegment* other) {
  KB_REQUIRE(other != nullptr, kb::mod::AlignSegment, 88);
  // Copied first, because other may be this segment itself.
  const std::string stored = other->s_Stored, visible = other->s_Visible;
  if (!s_Stored.empty()) s_Stored += ' ';
  s_Stored += stored;
  if (!p_Signature) BuildSignature();
  if (other->p_Signature) p_Signature->Append(*other->p_Signature);
  if (!s_Visible.empty()) s_Visible += ' ';
  s_Visible += visible;
}

// Codes count too: the same words with different formatting are not equal.
int16_t ct_AlignSegment::EqualText(const ct_AlignSegment& other) const { return s_Stored == other.s_Stored; }

int16_t ct_AlignSegment::SignatureProbability(const ct_AlignSegment& other) const {
  KB_REQUIRE(p_Signature && other.p_Signature, kb::mod::AlignSegment, 120);
  return p_Signature->CompareSignatures(*other.p_Signature, 0);
}

int16_t ct_AlignSegment::LinguisticCoefficient(const ct_AlignSegment& other, ct_TermTranslations* terms,
                                               uint16_t first, uint16_t last) const {
  return co_Anal.LinguisticCoefficient(s_Visible.c_str(), other.s_Visible.c_str(), terms, first, last);
}

ct_AlignSegment::Count ct_AlignSegment::Counts(int16_t type) const {
  Count c;
  c.bytes = static_cast<int16_t>(s_Visible.size() < 32767 ? s_Visible.size() : 32767);
  c.words = ct_LingAnal::WordCount(s_Visible.c_str(), type);
  return c;
}
