#include "mwmult/parameter_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>

#include "mwmult/errors.h"
#include "mwmult/parameter_reader.h"
#include "mwmult/run_state.h"

namespace {

constexpr std::size_t kLongestParameterFile = std::size_t{64} << 20;

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

/// FindParameterFile for a folder named by a C string. The file is looked up and read with
/// POSIX and C calls, not with std::filesystem and a file stream: those bring in much code and
/// a stream sets up the C++ locale, which costs more memory than all the rest of the run.
std::optional<std::string> FindIn(const char* folder) {
  struct stat status {};
  if (stat((std::string(folder) + "/" + kParameterFileName).c_str(), &status) == 0) {
    return kParameterFileName;
  }
  DIR* entries = opendir(folder);
  if (entries == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(entries)) {
    if (SameIgnoringCase(entry->d_name, kParameterFileName)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(entries);
  return found;
}

}  // namespace

std::optional<std::string> FindParameterFile(const std::filesystem::path& folder) {
  return FindIn(folder.c_str());
}

void ReadParameterFile() {
  const std::optional<std::string> name = FindIn(".");
  if (!name) FileValueError("no such file in the current directory");
  Run().file_name = *name;
  struct stat status {};
  if (stat(name->c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    FileValueError("this is a directory, not a file");
  std::FILE* file = std::fopen(name->c_str(), "rb");
  if (file == nullptr) FileValueError("the file cannot be opened for reading");
  // A parameter file holds nineteen values; a longer stream (a device such as /dev/zero, say)
  // is refused before it can fill the memory.
  std::string text;
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    text.append(chunk, n);
    if (text.size() > kLongestParameterFile) FileValueError("the file is longer than 64 MiB");
  }
  const bool unreadable = std::ferror(file) != 0;
  std::fclose(file);
  if (unreadable) FileValueError("the file cannot be read");
  const std::optional<FileFault> fault = ReadParameterGroup(text, &Run().parameters);
  if (fault) FileLineError(fault->line, fault->what);
}
