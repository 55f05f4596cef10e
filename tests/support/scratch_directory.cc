/*
 * Makes a uniquely named directory, keeps its path in path_, and writes and reads files below it
 * until the destructor deletes the tree. Failing to create or write throws; failing to read or
 * delete stays silent.
 */
#include "tests/support/scratch_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

ScratchDirectory::ScratchDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/rfstage-run.XXXXXX";
  // mkdtemp overwrites the X's in pattern's own buffer, so afterwards pattern is the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
  }
  chmod(pattern.c_str(), 0755);  // a run under another user id must reach its files
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = File(name);
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also catches a late failure such as a
  // full disk.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string ScratchDirectory::Read(const std::string& name) const {
  std::ifstream file(File(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace test_support
