#include "align/unattended.h"

#include "align/alignment.h"

namespace {

class AlwaysOk : public ct_AlignUser {
 public:
  int16_t Ask(int16_t, const std::string&) override {
    ++i_Questions;
    return 1;
  }
  int32_t i_Questions = 0;
};

}  // namespace

ct_UnattendedResult RunUnattended(ct_AlignAccess& source, ct_AlignAccess& target, const std::string& programDir) {
  ct_UnattendedResult result;
  AlwaysOk user;
  if (source.SegmentCount() > 1) source.SelectSegments(1, 1);
  if (target.SegmentCount() > 1) target.SelectSegments(1, 1);
  // Each step pairs at least one segment of a side, joins, or ends; a
  // skip may insert on one side what it deletes on the other.
  const int32_t bound = 4 * (static_cast<int32_t>(source.SegmentCount()) + target.SegmentCount()) + 16;
  {
    ct_Alignment run(source, target, user, programDir);
    while (result.steps < bound) {
      ++result.steps;
      if (run.Step() < 0) {
        result.complete = true;
        break;
      }
    }
  }
  result.questions = user.i_Questions;
  return result;
}
