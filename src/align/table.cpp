// The option sections of align.ini and the option records.
#include "align/table.h"

#include <cstdio>
#include <cstring>

#include "align/table_text.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/errorbox.h"
#include "platform/win/kernel_profile.h"

using align_ini::Atol;

namespace {

constexpr char kConfirmation[] = "Confirmation";
constexpr char kOptions[] = "Options";
constexpr char kLCoeff[] = "LCoeff";
constexpr char kGroupImportance[] = "GroupImportance";

// A missing key yields def, which passes through the same conversion as a value from the file.
long ReadNumber(const char* section, const char* key, const char* def, const char* file) {
  char buffer[ct_AlignTable::kValueBytes] = {};
  GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file);
  return Atol(buffer);
}

// The number is narrowed to 16 bits but not reduced to 0 or 1; SaveOptions writes it back as it
// stands.
int16_t Flag(const char* section, const char* key, const char* def, const char* file) {
  return static_cast<int16_t>(ReadNumber(section, key, def, file));
}

// Loading and saving both form their keys here, from "Type1" on, so the two cannot drift apart.
void GroupKey(char (&key)[16], int g) { std::snprintf(key, sizeof key, "Type%d", g); }

// Probability text of the options: a number within 0..100, or the number
// in force written over it.
void SettleProbability(ct_AlignOptions& o, int16_t& probability) {
  // SetOptions passes on a record filled by its caller, so the text is terminated before it is
  // read.
  o.ac_Probability[sizeof o.ac_Probability - 1] = '\0';
  const long value = Atol(o.ac_Probability);
  if (value >= 0 && value <= 100)
    probability = static_cast<int16_t>(value);
  else {
    char text[16];
    // A text of "250" with 60 in force becomes "60", so text and number agree afterwards.
    std::snprintf(text, sizeof text, "%d", probability);
    std::snprintf(o.ac_Probability, sizeof o.ac_Probability, "%.5s", text);
  }
}

}  // namespace

int16_t ct_AlignTable::LoadOptions(const std::string& fileName) {
  align_ini::BusyCursor busy;
  const char* file = fileName.c_str();
  // Everything is read into locals, starting from the options in force. A coefficient out of range
  // returns before the first member is assigned, so a failed load leaves the table as it was.
  ct_AlignOptions o = co_Options;
  int16_t probability = 60;
  GetPrivateProfileString(kConfirmation, "Probability", "60", o.ac_Probability, sizeof o.ac_Probability, file);
  SettleProbability(o, probability);
  if (ReadNumber(kConfirmation, "AllSteps", "1", file) == 0) {
    o.AllSteps = 0;
    o.ConfirmBelow = 1;
  }
  o.Join = Flag(kConfirmation, "Join", "0", file);
  o.Move = Flag(kConfirmation, "Move", "0", file);
  o.EnableDict = Flag(kOptions, "EnableDict", "1", file);
  o.UseVandelixDict = Flag(kOptions, "UseVandelixDict", "0", file);
  o.EnableMove = Flag(kOptions, "EnableMove", "0", file);
  o.AccStat = Flag(kOptions, "AccStat", "0", file);
  o.UseStat = Flag(kOptions, "UseStat", "1", file);

  struct Coefficient {
    const char* key;
    const char* def;
    long high;
    int16_t* field;
  };
  int16_t equals = 0, translations = 0, wordsNum = 0, byteCount = 0, groups[kGroups] = {};
  // Key, default, upper limit and destination. The last two are halved before the linguistic
  // coefficient uses them, so 200 amounts to 100 percent there.
  const Coefficient coefficients[] = {
      {"Equals", "50", 100, &equals},
      {"Translations", "50", 100, &translations},
      {"WordsNum", "20", 200, &wordsNum},
      {"ByteCount", "10", 200, &byteCount},
  };
  for (const Coefficient& c : coefficients) {
    const long v = ReadNumber(kLCoeff, c.key, c.def, file);
    // Checked as long before narrowing: 65546 would otherwise turn into 10 and pass.
    if (v < 0 || v > c.high) return align_ini::OutOfRange("Read coefficients");
    *c.field = static_cast<int16_t>(v);
  }
  for (int g = 1; g <= kGroups; ++g) {
    char key[16];
    GroupKey(key, g);
    const long v = ReadNumber(kGroupImportance, key, "100", file);
    if (v < 0 || v > 100) return align_ini::OutOfRange("Read coefficients");
    groups[g - 1] = static_cast<int16_t>(v);
  }

  s_SettingsFile = fileName;
  co_Options = o;
  i_Probability = probability;
  i_Equals = equals;
  i_Translations = translations;
  i_WordsNum = wordsNum;
  i_ByteCount = byteCount;
  std::memcpy(ai_Groups, groups, sizeof ai_Groups);
  // The getters below refuse to answer until this is set, so it comes after the values they
  // return.
  b_IsLoaded = 1;
  return 1;
}

int16_t ct_AlignTable::SaveOptions() {
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 212);
  // Without a settings file there is nowhere to write; this returns 0 without an error box.
  if (s_SettingsFile.empty()) return 0;
  const char* file = s_SettingsFile.c_str();
  struct Entry {
    const char* section;
    // Owned strings, since the buffer GroupKey fills is gone by the time the entries are written.
    std::string key;
    std::string value;
  };
  auto num = [](int v) { return std::to_string(v); };
  std::vector<Entry> entries = {
      {kConfirmation, "Probability", co_Options.ac_Probability},
      {kConfirmation, "AllSteps", num(co_Options.AllSteps)},
      {kConfirmation, "Join", num(co_Options.Join)},
      {kConfirmation, "Move", num(co_Options.Move)},
      {kOptions, "EnableDict", num(co_Options.EnableDict)},
      {kOptions, "UseVandelixDict", num(co_Options.UseVandelixDict)},
      {kOptions, "EnableMove", num(co_Options.EnableMove)},
      {kOptions, "AccStat", num(co_Options.AccStat)},
      {kOptions, "UseStat", num(co_Options.UseStat)},
      {kLCoeff, "Equals", num(i_Equals)},
      {kLCoeff, "Translations", num(i_Translations)},
      {kLCoeff, "WordsNum", num(i_WordsNum)},
      {kLCoeff, "ByteCount", num(i_ByteCount)},
  };
  for (int g = 1; g <= kGroups; ++g) {
    char key[16];
    GroupKey(key, g);
    entries.push_back({kGroupImportance, key, num(ai_Groups[g - 1])});
  }
  // Keys are written one at a time: after a failure the earlier ones are already in the file, the
  // later ones are not.
  for (const Entry& e : entries)
    if (!WritePrivateProfileString(e.section, e.key.c_str(), e.value.c_str(), file)) {
      GetErrorBox().FileError(4, file, 0);
      return 0;
    }
  return 1;
}

void ct_AlignTable::SetOptions(const ct_AlignOptions& in) {
  // The bytewise comparison also sees padding and text behind the terminator; such a difference
  // merely leads to taking the record over again.
  if (std::memcmp(&in, &co_Options, sizeof in) == 0) return;
  co_Options = in;
  SettleProbability(co_Options, i_Probability);
}

void ct_AlignTable::GetCoeffs(ct_AlignCoeffs& out) const {
  // The group bars come first and places 8 to 11 are fixed, so kGroups must not exceed 8.
  // SetCoeffs relies on the same layout.
  for (int g = 0; g < kGroups; ++g) out.a_Bars[g].pos = ai_Groups[g];
  out.a_Bars[8].pos = i_Equals;
  out.a_Bars[9].pos = i_Translations;
  out.a_Bars[10].pos = i_WordsNum;
  out.a_Bars[11].pos = i_ByteCount;
}

int16_t ct_AlignTable::SetCoeffs(const ct_AlignCoeffs& in) {
  // All bars are checked before one is stored, so a refusal changes nothing.
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) {
    // Places 10 and 11 hold the word and byte settings, with the same limit of 200 that
    // LoadOptions applies.
    const int high = i < 10 ? 100 : 200;
    if (in.a_Bars[i].pos < 0 || in.a_Bars[i].pos > high) return 0;
  }
  ct_AlignCoeffs now;
  GetCoeffs(now);
  bool same = true;
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) same = same && now.a_Bars[i].pos == in.a_Bars[i].pos;
  if (same) return 1;
  for (int g = 0; g < kGroups; ++g) ai_Groups[g] = in.a_Bars[g].pos;
  i_Equals = in.a_Bars[8].pos;
  i_Translations = in.a_Bars[9].pos;
  i_WordsNum = in.a_Bars[10].pos;
  i_ByteCount = in.a_Bars[11].pos;
  return 1;
}

const ct_AlignOptions& ct_AlignTable::Options() const {
  // What is returned is the live record, so later changes by SetOptions show through the
  // reference.
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 301);
  return co_Options;
}
int16_t ct_AlignTable::Probability() const {
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 301);
  return i_Probability;
}
int16_t ct_AlignTable::Equals() const {
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 301);
  return i_Equals;
}
int16_t ct_AlignTable::Translations() const {
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 301);
  return i_Translations;
}
int16_t ct_AlignTable::WordsNum() const {
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 301);
  return i_WordsNum;
}
int16_t ct_AlignTable::ByteCount() const {
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 301);
  return i_ByteCount;
}
int16_t ct_AlignTable::GroupImportance(int g) const {
  // Groups count from 1 here, while the array and the bars count from 0.
  KB_REQUIRE(b_IsLoaded && g >= 1 && g <= kGroups, kb::mod::AlignTable, 301);
  return ai_Groups[g - 1];
}
int16_t ct_AlignTable::FullTags() const {
  KB_REQUIRE(b_IsLoaded, kb::mod::AlignTable, 301);
  return i_FullTags;
}

// The table used by signatures and coefficients when none is given. It is created on the first
// call and stays until the program ends, as signatures that keep a pointer to it need.
ct_AlignTable& GetAlignTable() {
  static ct_AlignTable table;
  return table;
}
