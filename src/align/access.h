// What the alignment run needs of the two texts and of the user. The run
// reads and changes a text only through ct_AlignAccess, so that every change
// is an ordinary edit of that text (undoable, repainted by its window), and
// it asks the user only through ct_AlignUser. The text windows implement the
// first; ct_SegmentListAccess (listaccess.h) is the in-memory one.
//
// Segments are numbered from 1. The reading calls offer segments
// 1 .. SegmentCount() - 1: the last segment of a text is never read,
// selected or deleted by the run.
#pragma once

#include <cstdint>
#include <string>

class ct_TermTranslations;

class ct_AlignAccess {
 public:
  virtual ~ct_AlignAccess() = default;

  // With a marked block, the segment at its later end; else the cursor's.
  virtual uint16_t CurrentSegmentNumber() const = 0;
  // With a marked block, its segments from the earlier end to the later,
  // at most max of them; else the cursor's segment alone. Returns how many
  // were written.
  virtual uint16_t SelectedSegmentNumbers(uint16_t* out, uint16_t max) const = 0;
  // The segment count, the last segment included.
  virtual uint16_t SegmentCount() const = 0;
  // The stored characters of segment n, with its formatting codes and its
  // closing marker; null when n is 0 or n >= count. Valid until the next
  // call on this object.
  virtual const char* SegmentRecord(uint16_t n) = 0;
  // The visible text of segment n, without markers and tags; null when n
  // is 0 or n >= count. Valid until the next call on this object.
  virtual const char* SegmentText(uint16_t n) = 0;
  // Marks segments a..b as the block and shows them; b < a removes the
  // block and leaves the cursor where it is.
  virtual void SelectSegments(uint16_t a, uint16_t b) = 0;
  // Removes the marker of segment n (n < count): n and n + 1 become one.
  virtual void JoinSegmentAt(uint16_t n) = 0;
  // Inserts an empty segment in front of segment n (n < count).
  virtual void SplitSegmentAt(uint16_t n) = 0;
  // Deletes segment n with its marker; nothing when n >= count.
  virtual void DeleteSegment(uint16_t n) = 0;
  // Moves segment a whole to the place in front of segment b + 1.
  virtual void MoveSegment(uint16_t a, uint16_t b) = 0;
  // The extension of the text's file name: the language code.
  virtual std::string TextFileExtension() const = 0;
  // The terminology program's translations for the source side, or null
  // (no terminology link).
  virtual ct_TermTranslations* TermTranslations() { return nullptr; }
};

class ct_AlignUser {
 public:
  // The questions of a run (string numbers of the interface language).
  enum : int16_t { kJoin = 201, kMove = 203, kDelete = 204 };

  virtual ~ct_AlignUser() = default;
  // An OK/Cancel question titled with the caption; 1 for OK.
  virtual int16_t Ask(int16_t question, const std::string& caption) = 0;
  // Brings the owner window's partner to the pair about to be asked about.
  virtual void ShowPosition() {}
  // The hourglass for the length of a step.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

// The English text of a question ("Join segments?", ...); empty for an
// unknown number.
const char* AlignQuestionText(int16_t question);
