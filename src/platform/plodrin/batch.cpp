// The batch run of the command line: every file converted without asking.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/dusmora/codepage_convert.h"
#include "platform/dusmora/outside_text.h"
#include "platform/plodrin/convert.h"
#include "platform/plodrin/plodrin.h"
#include "platform/win/user.h"
#include "platform/plodrin/texts.h"

using namespace plodrin::text;

namespace {

// Lists the regular files directly in dir, without going into subdirectories. A directory that
// cannot be opened gives an empty list, because with ec the iterator starts at its end instead of
// throwing.
std::vector<std::string> FilesIn(const std::string& dir, bool languageFilesOnly) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string path = entry.path().string();
    // Files whose extension is no known language code are left out here, so an export does not
    // count them as failures.
    if (languageFilesOnly && plodrin::CodePageOfLanguage(plodrin::ExtensionOf(path)) == 0) continue;
    files.push_back(path);
  }
  // Directory order is unspecified; sorting fixes the order of work and thus which error is
  // reported first.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// A null or empty fileName means a whole directory: import reads "import" and writes to the
// current directory, while any other direction reads the current directory and writes to "export".
void RunBatch(HWND frame, int16_t direction, const char* fileName) {
  const bool import = direction == kPlodrinImport;
  const std::string named = fileName ? fileName : "";
  std::vector<std::string> files;
  if (!named.empty())
    files.push_back(named);
  else
    files = FilesIn(import ? "import" : ".", !import);
  const std::string into = import ? std::string(".") : std::string("export");
  if (!import && !files.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(into, ec);
  }
  int done = 0, failed = 0;
  std::string firstError;
  for (const std::string& file : files) {
    const std::string language = plodrin::ExtensionOf(file);
    const int codePage = plodrin::CodePageOfLanguage(language);
    // For an unknown language 1252 merely supplies a name to pass on; the conversion looks the
    // language up first and refuses the file for that reason.
    const std::string encoding = dusmora::IconvName(codePage == 0 ? 1252 : codePage);
    const std::string destination = into + "/" + plodrin::BaseNameOf(file);
    std::string error;
    const bool ok = import ? plodrin::ImportFile(file, destination, encoding, language, error)
                           : plodrin::ExportFile(file, destination, encoding, language, plodrin::LineEnds::Unchanged, error);
    if (ok) {
      ++done;
    } else {
      ++failed;
      // A failed file does not stop the run. Later failures are counted, but only the first text
      // is shown.
      if (firstError.empty()) firstError = error;
    }
  }
  std::string text = dusmora::FormatText(dusmora::UiText(kSummary), {std::to_string(done), std::to_string(failed)});
  if (!firstError.empty()) text += "\n" + firstError;
  const std::string caption = dusmora::UiText(kCaption);
  MessageBox(frame, text.c_str(), caption.c_str(), MB_OK | (failed ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
}
