#include "mwmult/parameter_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "console/file_read.h"
#include "console/text.h"
#include "mwmult/errors.h"
#include "mwmult/parameter_reader.h"
#include "mwmult/run_state.h"

namespace mwmult {

namespace {


/// The outcome of the look-up: the name found, or why the folder could not be looked in.
struct Lookup {
  std::optional<std::string> name;  ///< the entry to open
  int error = 0;                    ///< errno of the failed look-up, 0 when there is no file
  const char* what = "";            ///< what could not be done, for the report
};

/// FindParameterFile for a folder named by a C string. The file is looked up and read with
/// POSIX and C calls, not with std::filesystem and a file stream: those bring in much code and
/// a stream sets up the C++ locale, which costs more memory than all the rest of the run.
Lookup FindIn(const char* folder) {
  struct stat status {};
  if (lstat((std::string(folder) + "/" + kParameterFileName).c_str(), &status) == 0) {
    return {kParameterFileName};
  }
  // A folder that cannot be searched hides the file even when it is there.
  const int lookup_error = errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  DIR* entries = opendir(folder);
  if (entries == nullptr) {
    if (lookup_error != 0) return {std::nullopt, lookup_error, "the directory cannot be searched"};
    return {std::nullopt, errno, "the directory cannot be listed"};
  }
  Lookup found;
  while (const dirent* entry = readdir(entries)) {
    if (kit::SameIgnoringCase(entry->d_name, kParameterFileName)) {
      found.name = entry->d_name;
      break;
    }
  }
  closedir(entries);
  if (!found.name && lookup_error != 0) {
    found.error = lookup_error;
    found.what = "the directory cannot be searched";
  }
  return found;
}

std::string Reason(int error) { return std::strerror(error); }

/// Opens the file for reading through the kit's guard: only a regular file (or a link to one)
/// is opened; anything else is refused before it is read, since a FIFO or a device could
/// block for ever or never end. The reports are the dialogue's own.
int OpenRegularFile(const std::string& name) {
  const kit::OpenedFile file = kit::OpenRegularFile(name);
  switch (file.status) {
    case kit::FileReadStatus::kRead: return file.descriptor;
    case kit::FileReadStatus::kDirectory: FileValueError("this is a directory, not a file");
    case kit::FileReadStatus::kNotRegular:
      FileValueError(
          "this is not a regular file (a FIFO, a device or a socket), so it is not read");
    default: FileValueError("the file cannot be opened for reading: " + Reason(file.error));
  }
}

/// The whole file, read into one buffer of its size (the memory the run needs is the file's
/// size once); a file longer than 64 MiB is refused.
std::string ReadWhole(int file) {
  struct stat status {};
  fstat(file, &status);
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size > kLongestParameterFile) FileValueError("the file is longer than 64 MiB");
  // One byte more than the size: the read that finds the end needs no larger buffer.
  std::string text;
  text.resize(size + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      // The file grew since it was measured: read on in pieces.
      if (text.size() > kLongestParameterFile) FileValueError("the file is longer than 64 MiB");
      text.resize(text.size() + (1 << 16));
    }
    const ssize_t n = read(file, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FileValueError("the file cannot be read: " + Reason(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return text;
}

}  // namespace

std::optional<std::string> FindParameterFile(const std::filesystem::path& folder) {
  return FindIn(folder.c_str()).name;
}

void ReadParameterFile() {
  const Lookup found = FindIn(".");
  if (!found.name && found.error != 0) {
    FileValueError(std::string(found.what) + ": " + Reason(found.error));
  }
  if (!found.name) FileValueError("no such file in the current directory");
  Run().file_name = *found.name;
  const int file = OpenRegularFile(*found.name);
  std::optional<FileFault> fault;
  try {
    const std::string text = ReadWhole(file);
    close(file);
    fault = ReadParameterGroup(text, &Run().parameters);
  } catch (const std::bad_alloc&) {
    FileValueError("there is not enough memory to read the file");
  }
  // The fault quotes the file's text: its bytes are shown as they are in the file.
  if (fault) FileLineErrorQuotingBytes(fault->line, fault->what);
}

}  // namespace mwmult
