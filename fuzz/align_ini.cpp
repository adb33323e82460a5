// The alignment settings reader on any align.ini: a load either succeeds
// with every value within the range the computations take, or refuses
// with 0; what it accepts saves and reads back the same; signatures built
// with an accepted tag table never break a check. The first line of the
// input names the file format.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "align/signature.h"
#include "align/table.h"
#include "fuzz_support.h"
#include "platform/dusmora/errorbox.h"
#include "platform/win/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    // Boxes nobody answers close at once.
    win::SetStallHandler([](const char*) {});
    return true;
  }();
  (void)quiet;
  static dusmora::RecordingFileErrors errors;
  errors.shown.clear();
  win::ScriptedUser().ClearRecord();
  fuzz::Input in(data, size);
  std::string format = in.Until('\n');
  if (format.size() > 40) format.resize(40);
  const std::string text = in.Rest();
  const std::string file = fuzz::ScratchDir() + "/align.ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  ct_AlignTable t;
  if (t.LoadOptions(file) != 1) {
    FUZZ_CHECK(t.IsLoaded() == 0);
    return 0;
  }
  FUZZ_CHECK(t.Probability() >= 0 && t.Probability() <= 100);
  FUZZ_CHECK(t.Equals() >= 0 && t.Equals() <= 100 && t.Translations() >= 0 && t.Translations() <= 100);
  FUZZ_CHECK(t.WordsNum() >= 0 && t.WordsNum() <= 200 && t.ByteCount() >= 0 && t.ByteCount() <= 200);
  for (int g = 1; g <= 8; ++g) FUZZ_CHECK(t.GroupImportance(g) >= 0 && t.GroupImportance(g) <= 100);

  if (t.LoadTagTables(file, format) == 1) {
    for (int16_t n = 1; n <= t.TagCount(); ++n) {
      FUZZ_CHECK(!t.GetTag(n).s_Name.empty());
      FUZZ_CHECK(t.TagCoefficient(n) >= 0 && t.TagCoefficient(n) <= 100);
    }
    // The file's own text as a segment: every code it names is found.
    const std::string segment(text.c_str());
    const ct_Signature s(segment.c_str(), t);
    const ct_Signature u("", t);
    const int16_t same = s.CompareSignatures(s, 0), none = s.CompareSignatures(u, 0);
    FUZZ_CHECK(same >= 50 && same <= 100 && none >= 0 && none <= 50);
  } else {
    FUZZ_CHECK(t.TagCount() == 0 && t.TablesLoaded() == 0);
  }

  ct_AlignOptions options;
  t.GetOptions(options);
  ct_AlignCoeffs coeffs;
  t.GetCoeffs(coeffs);
  if (t.SaveOptions() != 1) return 0;
  ct_AlignTable again;
  FUZZ_CHECK(again.LoadOptions(file) == 1);
  ct_AlignOptions back;
  again.GetOptions(back);
  ct_AlignCoeffs coeffsBack;
  again.GetCoeffs(coeffsBack);
  FUZZ_CHECK(again.Probability() == t.Probability());
  FUZZ_CHECK((back.AllSteps == 0) == (options.AllSteps == 0) && back.Join == options.Join &&
             back.Move == options.Move && back.EnableDict == options.EnableDict &&
             back.UseVandelixDict == options.UseVandelixDict && back.EnableMove == options.EnableMove &&
             back.AccStat == options.AccStat && back.UseStat == options.UseStat);
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) FUZZ_CHECK(coeffsBack.a_Bars[i].pos == coeffs.a_Bars[i].pos);
  return 0;
}
