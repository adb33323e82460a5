// The import and export library: plain texts into the text file format and
// back (one by one in the conversion dialog, or as a batch), target files
// made from their source, the formats the file dialogs offer, the project
// definition dialog, and the merging of extract files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/plodrin/plaintext.h"
#include "platform/win/types.h"

inline constexpr int16_t kPlodrinExport = 0;
inline constexpr int16_t kPlodrinImport = 1;

// ---- formats ----
struct ct_FormatEntry {
  uint16_t u_Number = 0;  // the number the conversion dialog gets (filter index - 2)
  UINT u_Description = 0;  // string number of its filter description
  const char* pc_Pattern = "";
  bool b_Import = false;
  bool b_Export = false;
};

class ct_FormatList {
 public:
  ct_FormatList();
  const ct_FormatEntry* Find(uint16_t number) const;
  const std::vector<ct_FormatEntry>& Entries() const { return co_Entries; }

 private:
  std::vector<ct_FormatEntry> co_Entries{};
};

ct_FormatList* GetFormatList();
// Appends "description\0pattern\0" for each format of the direction
// (kPlodrinImport or kPlodrinExport), in number order; returns how many.
int16_t AppendFormatFilters(const ct_FormatList* list, std::string& filters, int16_t direction);

// ---- target files ----
// The two file codes of a pair (0 when a language code is not one of the
// language table): the first is the answer, the second goes to *second.
uint16_t GetPairFileCodes(const char* sourceCode, const char* targetCode, uint16_t* second);
// Makes the target of the text file `sourceName` (whose extension is the
// language of `first`): the same name with the extension of `second`, in
// the letter case of the source's extension, holding the source's markers
// and the line ends in front of them, the texts empty. An existing target
// is never overwritten. 1 when made; a failure is shown.
int16_t CreateTarget(const char* sourceName, uint16_t first, uint16_t second, int16_t flags);

// ---- conversion ----
class ct_ConvertDialog {
 public:
  ct_ConvertDialog(HWND frame, std::string name, std::string secondName, int16_t direction, int16_t format,
                   uint16_t* result);
  // Modal: IDOK after a conversion (*result 1) or a skipped file (*result
  // 0), IDCANCEL when the user stops.
  int Execute();

  HWND h_Frame = 0;
  std::string s_Name{};
  std::string s_SecondName{};
  int16_t i_Direction = kPlodrinImport;
  int16_t i_Format = 1;
  uint16_t* pu_Result = nullptr;
};

std::unique_ptr<ct_ConvertDialog> NewConvertDialog(HWND frame, const char* name, const char* secondName,
                                                   int16_t direction, int16_t formatNumber, uint16_t* resultWord);

// Converts without asking: direction kPlodrinImport takes `fileName` (or,
// when it is null or empty, every file of "./import/") into the current
// directory; kPlodrinExport takes `fileName` (or every text file of the
// current directory named with a language code) into "./export/". Each
// file is read in the code page of the language its extension names. A
// box owned by frame tells what was done.
void RunBatch(HWND frame, int16_t direction, const char* fileName);

// ---- projects and extracts ----
class ct_ProjectDefDialog {
 public:
  explicit ct_ProjectDefDialog(HWND frame) : h_Frame(frame) {}
  int Execute();  // IDOK once the definition is stored
  HWND h_Frame = 0;
};

std::unique_ptr<ct_ProjectDefDialog> NewProjectDefDialog(HWND frame);

// Fills the empty target segments of every pair in the current directory
// whose source segment is found, word for word, in "./extract.<source>",
// with the translation in "./extract.<target>". A box owned by frame tells
// how many.
void MergeExtracts(HWND frame);

namespace plodrin {

inline constexpr UINT kConvertDialog = 30640;
inline constexpr UINT kProjectDefDialog = 30650;

// Where an import writes its text file (default: the current directory).
void SetImportDirSource(std::function<std::string()> source);
std::string ImportDir();
// The project's source and target language codes (default: none).
void SetPairCodeSource(std::function<std::pair<std::string, std::string>()> source);
std::pair<std::string, std::string> PairCodes();

struct ProjectDefinition {
  std::string name{};
  std::string sourceLanguage{};
  std::string targetLanguage{};
  std::string directory{};
  std::string format{};
};
// Stores a definition the dialog accepted; false with the error text.
using ProjectDefSink = std::function<bool(const ProjectDefinition&, std::string& error)>;
// null puts the default back: WriteProjectDefinition.
void SetProjectDefSink(ProjectDefSink sink);
// Makes "<directory>/<NAME>.PRJ/" and writes its "project.ini".
bool WriteProjectDefinition(const ProjectDefinition& def, std::string& error);
// A project name: 1 to 32 letters, digits, '-' or '_'.
bool IsValidProjectName(const std::string& name);

// Merges the extracts of the pair codes in `dir`; the number of segments
// filled and of files changed.
struct MergeCount {
  int segments = 0;
  int files = 0;
};
bool MergeExtractsIn(const std::string& dir, const std::string& source, const std::string& target, MergeCount& count,
                     std::string& error);

}  // namespace plodrin
