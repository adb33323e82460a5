/*
 * Reads the command line and works out which dictionary files to open. ParseOptions collects
 * errors instead of stopping, so its caller has to look at errors before using the rest.
 * ProgramDirectory returns a directory that ends in a slash, which DictionaryPaths relies on when
 * it puts names from the switch or the ini file behind it. Each of these paths goes through
 * ResolveName, which accepts a file name in another case.
 */
#include "vandelix/options.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/win/kernel_profile.h"

namespace vandelix {

namespace {

bool ParseNumber(const char* s, int& out) {
  if (*s == '\0') return false;
  long v = 0;
  for (; *s != '\0'; ++s) {
    if (*s < '0' || *s > '9') return false;
    v = v * 10 + (*s - '0');
    // Tested after each digit, so v cannot overflow however long the input is; 65535 passes and
    // 65536 does not. out is set only on success.
    if (v > 65535) return false;
  }
  out = static_cast<int>(v);
  return true;
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool Exists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

std::string Profile(const std::string& file, const std::string& section, const std::string& key) {
  char buf[1024] = {};
  GetPrivateProfileString(section.c_str(), key.c_str(), "", buf, sizeof buf, file.c_str());
  return buf;
}

}  // namespace

ct_Options ParseOptions(int argc, const char* const* argv) {
  ct_Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a == nullptr) continue;
    // Takes the next argument whatever it looks like and moves i past it, so "--base --serve"
    // names a base "--serve".
    const auto value = [&](std::string& into) {
      if (i + 1 < argc && argv[i + 1] != nullptr) into = argv[++i];
      else o.errors.push_back(std::string(a) + " needs a value");
    };
    if (std::strcmp(a, "--selftest") == 0) o.selfTest = true;
    else if (std::strcmp(a, "--serve") == 0) o.serve = true;
    else if (std::strcmp(a, "--import") == 0) value(o.importFile);
    else if (std::strcmp(a, "--export") == 0) value(o.exportFile);
    else if (std::strcmp(a, "--base") == 0) value(o.base);
    else if (std::strcmp(a, "--home") == 0) value(o.home);
    else if (std::strcmp(a, "--source-lang") == 0) value(o.sourceLang);
    else if (std::strcmp(a, "--target-lang") == 0) value(o.targetLang);
    else if (std::strcmp(a, "--encoding") == 0) value(o.encoding);
    else if (a[0] == '-' && a[1] != '-' && a[1] != '\0') {
      // The editor's switches, in either case.
      switch (a[1]) {
        case 'j': case 'J': o.startedByEditor = true; break;
        case 's': case 'S': o.silent = true; break;
        // The name is attached to the switch: "-Mmed" gives "med". A bare "-M" leaves it empty,
        // which DictionaryPaths treats as not given.
        case 'm': case 'M': o.dictionaryName = a + 2; break;
        case 'f': case 'F':
          if (!ParseNumber(a + 2, o.dictionarySet)) o.errors.push_back(std::string("bad dictionary set: ") + a);
          break;
        default: break;  // unknown switches are ignored
      }
    }
  }
  // Checked after the loop, because the options may come in any order.
  if (!o.importFile.empty() && !o.exportFile.empty()) o.errors.push_back("--import and --export exclude each other");
  if ((!o.importFile.empty() || !o.exportFile.empty()) && o.base.empty()) o.errors.push_back("--base names no term base");
  return o;
}

std::string ProgramDirectory(const ct_Options& options) {
  if (!options.home.empty()) return WithSlash(options.home);
  if (const char* h = std::getenv("CORVANE_HOME"); h != nullptr && *h != '\0') return WithSlash(h);
  // This variable and HOME name a data root, so the program's own folder is added; --home and
  // CORVANE_HOME name the directory itself.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x != '\0') return WithSlash(x) + "corvane/";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return WithSlash(home) + ".local/share/corvane/";
  return "./";
}

std::string ResolveName(const std::string& path) {
  // The exact spelling wins, and the directory is read only when that file is missing.
  if (Exists(path)) return path;
  const std::size_t slash = path.rfind('/');
  // Only the last part of the path is matched without case; the directories before it must be
  // spelled right.
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return path;
  // Without a match the path goes back as given, so a later message shows the name that was asked
  // for.
  std::string found = path;
  while (const dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      // The "." served only to open the directory and is not put before a name that came without
      // one.
      found = (slash == std::string::npos ? std::string() : dir) + e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::vector<std::string> DictionaryPaths(const ct_Options& options, const std::string& programDir) {
  // front needs a character, so both callers make sure the name is not empty. An absolute name is
  // not put behind programDir.
  auto place = [&](const std::string& name) { return ResolveName(name.front() == '/' ? name : programDir + name); };
  std::vector<std::string> out;
  if (!options.dictionaryName.empty()) {
    std::string name = options.dictionaryName;
    const std::size_t slash = name.rfind('/');
    // The search starts behind the last slash, so a dot in a directory does not count:
    // "my.dir/med" becomes "my.dir/med.vlq".
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".vlq";
    out.push_back(place(name));
    return out;
  }
  const std::string ini = programDir + "vandelix.ini";
  std::string section = "Dictionaries";
  if (options.dictionarySet != 0) {
    const std::string set = "Set" + std::to_string(options.dictionarySet);
    // A set without a positive Count falls back to the common section.
    if (GetPrivateProfileInt(set.c_str(), "Count", 0, ini.c_str()) > 0) section = set;
  }
  const unsigned count = GetPrivateProfileInt(section.c_str(), "Count", 0, ini.c_str());
  // Count=3 reads Main1 to Main3. An empty entry is skipped without ending the list, and the cap
  // of 64 bounds the loop for any Count.
  for (unsigned i = 1; i <= count && i <= 64; ++i) {
    const std::string name = Profile(ini, section, "Main" + std::to_string(i));
    if (!name.empty()) out.push_back(place(name));
  }
  return out;
}

}  // namespace vandelix
