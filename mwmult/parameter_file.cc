#include "mwmult/parameter_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "mwmult/errors.h"
#include "mwmult/parameter_reader.h"
#include "mwmult/run_state.h"

namespace {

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
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) FileValueError("the file cannot be read");
  const std::optional<FileFault> fault = ReadParameterGroup(text, &Run().parameters);
  if (fault) FileLineError(fault->line, fault->what);
}
