#include "mwmult/parameter_file.h"

#include <fstream>
#include <system_error>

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

}  // namespace

std::optional<std::string> FindParameterFile(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::exists(folder / kParameterFileName, error)) return kParameterFileName;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (SameIgnoringCase(name, kParameterFileName)) return name;
  }
  return std::nullopt;
}

void ReadParameterFile() {
  const std::optional<std::string> name = FindParameterFile(".");
  if (!name) FileValueError("no such file in the current directory");
  Run().file_name = *name;
  std::error_code error;
  if (std::filesystem::is_directory(*name, error))
    FileValueError("this is a directory, not a file");
  std::ifstream file(*name, std::ios::binary);
  if (!file) FileValueError("the file cannot be opened for reading");
  // A parameter file holds nineteen values; a longer stream (a device such as /dev/zero, say)
  // is refused before it can fill the memory.
  std::string text;
  char chunk[1 << 16];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (text.size() > kLongestParameterFile) FileValueError("the file is longer than 64 MiB");
  }
  if (file.bad()) FileValueError("the file cannot be read");
  const std::optional<FileFault> fault = ReadParameterGroup(text, &Run().parameters);
  if (fault) FileLineError(fault->line, fault->what);
}
