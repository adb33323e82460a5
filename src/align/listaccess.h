// An in-memory text for the alignment run: a list of segments, each with
// its stored text (formatting codes as written) and the numbers of the
// original segments it holds, followed by the empty last segment that a
// text always ends with and the run never reads. Joins unite the numbers,
// so the pairing a run leaves behind can be read off and measured.
//
// Records carry the closing marker "\xAB" number "\xBB"; visible texts are
// the stored texts without their <...> tags. Every edit can be undone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "align/access.h"

class ct_SegmentListAccess : public ct_AlignAccess {
 public:
  struct Segment {
    std::string stored{};
    std::vector<int> originals{};  // 1-based numbers in the text as given
    bool operator==(const Segment&) const = default;
  };

  explicit ct_SegmentListAccess(const std::vector<std::string>& stored, std::string extension = "ENG");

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

  // The user's side: the cursor on segment n without a block, or a block
  // marked from `anchor` to `end` (either order).
  void PlaceCursor(uint16_t n);
  void MarkBlock(uint16_t anchor, uint16_t end);
  bool HasBlock() const { return b_Block; }

  // Takes back the last edit; false when there is none.
  bool Undo();

  const std::vector<Segment>& Segments() const { return a_Segments; }
  std::vector<std::string> Texts() const;
  const std::string& LastSegmentText() const { return s_Tail; }
  // The edits in order: "join 3", "split 2", "delete 4", "move 5 2".
  const std::vector<std::string>& Edits() const { return a_Edits; }
  // Every selection made, as "a-b" or "none".
  const std::vector<std::string>& Selections() const { return a_Selections; }

  static std::string VisibleText(const std::string& stored);

 private:
  void Record(const std::string& edit);
  void ShiftPositions(uint16_t from, int delta);

  std::vector<Segment> a_Segments{};
  std::string s_Extension{};
  uint16_t u_Cursor = 1;
  uint16_t u_Anchor = 0;
  bool b_Block = false;
  std::string s_Buffer{};
  std::string s_Tail{};  // the text of the last segment
  std::vector<std::string> a_Edits{};
  std::vector<std::string> a_Selections{};
  std::vector<std::pair<std::vector<Segment>, std::string>> a_History{};
};

// The pairs a run left behind: for each segment number present on both
// sides, the original numbers that source and target segment hold.
struct ct_AlignedPair {
  std::vector<int> source{};
  std::vector<int> target{};
  bool operator==(const ct_AlignedPair&) const = default;
};
std::vector<ct_AlignedPair> AlignedPairs(const ct_SegmentListAccess& source, const ct_SegmentListAccess& target);
