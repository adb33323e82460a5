/*
 * Converts language files to and from plain text, one file per call. Import and export share the
 * checks in Prepare, which also reads the source, then convert wholly in memory and write last, so
 * a failed check or conversion leaves the destination untouched. The language code picks the code
 * page of the language file, while encoding names that of the plain text. Failures come back as
 * false with a finished message in error.
 */
#include "platform/plodrin/convert.h"

#include <strings.h>
#include <sys/stat.h>

#include "platform/dusmora/codepage_convert.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/outside_text.h"
#include "platform/plodrin/texts.h"

using namespace plodrin::text;

namespace plodrin {

namespace {

std::string Text(UINT id, std::initializer_list<std::string> args) {
  return dusmora::FormatText(dusmora::UiText(id), args);
}

// The arguments must suit each text: an unrepresentable character names file, line and code page,
// an oversized file has no line to name, and the rest give file and line.
std::string ProblemText(const ConvertProblem& p, const std::string& file, const std::string& page) {
  if (p.textId == kUnrepresentable) return Text(p.textId, {file, std::to_string(p.line), page});
  if (p.textId == kTooLarge) return Text(p.textId, {file});
  return Text(p.textId, {file, std::to_string(p.line)});
}

// The checks both directions share; false with the error text.
bool Prepare(const std::string& src, const std::string& dst, const std::string& encoding, const std::string& language,
             int& codePage, std::string& bytes, std::string& error) {
  codePage = CodePageOfLanguage(language);
  if (codePage == 0) {
    error = Text(kUnknownLanguage, {language});
    return false;
  }
  if (!dusmora::IsKnownEncoding(encoding)) {
    error = Text(kUnknownCodePage, {encoding});
    return false;
  }
  // Checked before anything is read or written, so that a conversion cannot replace its own
  // source.
  if (SameFile(src, dst)) {
    error = Text(kSameFile, {});
    return false;
  }
  bool tooLarge = false;
  if (!ReadWholeFile(src, bytes, kMaxFileBytes, &tooLarge)) {
    error = Text(tooLarge ? kTooLarge : kCannotRead, {src});
    return false;
  }
  return true;
}

}  // namespace

// Gives the code page of the first record that lists the code, ignoring case; 0 means an empty or
// unknown code. Records are numbered from 1.
int CodePageOfLanguage(const std::string& code) {
  if (code.empty()) return 0;
  const ct_LangTable& table = GetLangTable();
  for (uint16_t n = 1; n <= table.GetCount(); ++n)
    for (const char* c : table.GetRecord(n).codes)
      if (strcasecmp(c, code.c_str()) == 0) return table.GetRecord(n).u_CodePage;
  return 0;
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Works on the base name, so a dot in a directory does not count: "a.b/c" has no extension and
// "x.y.z" gives "z". A name whose only dot comes first, like ".z", has none either.
std::string ExtensionOf(const std::string& path) {
  const std::string name = BaseNameOf(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa = {}, sb = {};
  // Device and inode reveal one file under two spellings, such as "a" and "./a", or through links.
  // If either path cannot be examined, as with a destination not yet made, they count as
  // different.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool ImportFile(const std::string& src, const std::string& dst, const std::string& encoding,
                const std::string& language, std::string& error) {
  int codePage = 0;
  std::string plain, textFile;
  if (!Prepare(src, dst, encoding, language, codePage, plain, error)) return false;
  ConvertProblem problem;
  if (!ImportPlainText(plain, encoding, codePage, textFile, problem)) {
    // On import the text must fit the language's code page, so that is the page named in the
    // message; export names the target encoding instead.
    error = ProblemText(problem, src, dusmora::IconvName(codePage));
    return false;
  }
  if (!WriteFileSafely(dst, textFile)) {
    error = Text(kCannotWrite, {dst});
    return false;
  }
  return true;
}

bool ExportFile(const std::string& src, const std::string& dst, const std::string& encoding,
                const std::string& language, LineEnds ends, std::string& error) {
  int codePage = 0;
  std::string textFile, plain;
  if (!Prepare(src, dst, encoding, language, codePage, textFile, error)) return false;
  ConvertProblem problem;
  if (!ExportPlainText(textFile, encoding, codePage, ends, plain, problem)) {
    error = ProblemText(problem, src, encoding);
    return false;
  }
  if (!WriteFileSafely(dst, plain)) {
    error = Text(kCannotWrite, {dst});
    return false;
  }
  return true;
}

}  // namespace plodrin
