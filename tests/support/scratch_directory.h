// A fresh directory for the files of one run of a program: its parameter files before the
// run, what it wrote after it.
#ifndef TESTS_SUPPORT_SCRATCH_DIRECTORY_H_
#define TESTS_SUPPORT_SCRATCH_DIRECTORY_H_

#include <string>

namespace test_support {

/// A fresh directory under $TMPDIR (or /tmp), readable by every user, removed with its
/// contents when the object goes.
class ScratchDirectory {
 public:
  /// Creates the directory; throws std::runtime_error when it cannot.
  ScratchDirectory();
  /// Removes the directory and everything in it.
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  /// The directory's path.
  const std::string& path() const { return path_; }
  /// The path of `name` inside the directory.
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  /// Writes `bytes` to the file `name` inside the directory and returns the file's path;
  /// throws std::runtime_error when it cannot.
  std::string Write(const std::string& name, const std::string& bytes) const;
  /// The bytes of the file `name` inside the directory; empty when it cannot be read.
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace test_support

#endif  // TESTS_SUPPORT_SCRATCH_DIRECTORY_H_
