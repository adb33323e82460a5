// The alignment's access to a text held by the text engine: every join,
// insertion, deletion and move is an ordinary edit of the text, one undo
// group each, renumbering the markers as it goes. The cursor and the block
// are marks of the text, so they move with its characters as a window's
// do. The text windows do the same and repaint; this one has no window.
#pragma once

#include <cstdint>
#include <string>

#include "align/access.h"

class ct_TxtEdit;

class ct_TxtEditAccess : public ct_AlignAccess {
 public:
  // The text must outlive this object; the cursor starts on segment 1.
  ct_TxtEditAccess(ct_TxtEdit& text, std::string extension);
  ~ct_TxtEditAccess() override;
  ct_TxtEditAccess(const ct_TxtEditAccess&) = delete;
  ct_TxtEditAccess& operator=(const ct_TxtEditAccess&) = delete;

  uint16_t CurrentSegmentNumber() const override;
  uint16_t SelectedSegmentNumbers(uint16_t* out, uint16_t max) const override;
  uint16_t SegmentCount() const override;
  const char* SegmentRecord(uint16_t n) override;
  const char* SegmentText(uint16_t n) override;
  void SelectSegments(uint16_t a, uint16_t b) override;
  void JoinSegmentAt(uint16_t n) override;
  void SplitSegmentAt(uint16_t n) override;
  void DeleteSegment(uint16_t n) override;
  void MoveSegment(uint16_t a, uint16_t b) override;
  std::string TextFileExtension() const override { return s_Extension; }

  void PlaceCursor(uint16_t n);
  bool HasBlock() const { return b_Block; }

 private:
  uint16_t CursorSeg() const;
  uint16_t AnchorSeg() const;

  ct_TxtEdit& r_Text;
  std::string s_Extension{};
  uint16_t u_Cursor = 0;  // mark handles
  uint16_t u_Anchor = 0;
  bool b_Block = false;
  std::string s_Buffer{};
};
