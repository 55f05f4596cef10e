/*
 * Turns a path into the bytes of a regular file, or into a status and a reason for the message.
 * ReadRegularFile lets OpenRegularFile check and open the name, passes the descriptor to ReadToEnd
 * and closes it afterwards. The mode is classified twice, once by name and once on the open
 * descriptor, and both checks go through the same helper. Expected failures come back as values,
 * and the text is left empty whenever the status is not kRead.
 */
#include "console/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace kit {

namespace {

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  if (S_ISCHR(mode)) return FileKind::kCharacterDevice;
  if (S_ISBLK(mode)) return FileKind::kBlockDevice;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  return FileKind::kOther;
}

const char* KindText(FileKind kind) {
  switch (kind) {
    case FileKind::kFifo: return "a FIFO";
    case FileKind::kCharacterDevice: return "a character device";
    case FileKind::kBlockDevice: return "a block device";
    case FileKind::kSocket: return "a socket";
    default: return "of another kind";
  }
}

// The caller passes errno as an argument, so it is captured before the string work here can change
// it.
OpenedFile Failed(FileReadStatus status, int error, const char* what) {
  OpenedFile file;
  file.status = status;
  file.error = error;
  file.reason = std::string(what) + ": " + std::strerror(error);
  return file;
}

// Refuses what `mode` says is not a regular file; kRead for a regular one.
OpenedFile Classified(mode_t mode) {
  // The status starts as kRead, so a regular file passes through with only its kind set; the
  // descriptor stays -1 until the caller fills it in.
  OpenedFile file;
  file.kind = KindOf(mode);
  if (file.kind == FileKind::kDirectory) {
    file.status = FileReadStatus::kDirectory;
    file.reason = "is a directory";
  } else if (file.kind != FileKind::kRegular) {
    file.status = FileReadStatus::kNotRegular;
    file.reason = std::string("is not a regular file (") + KindText(file.kind) + ")";
  }
  return file;
}

FileText NotRead(FileReadStatus status, std::string reason) {
  return {status, std::move(reason), {}};
}

// Reads the open regular file to its end, at most `limit` bytes.
FileText ReadToEnd(int descriptor, std::size_t limit) {
  struct stat status {};
  fstat(descriptor, &status);
  const auto size = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0);
  if (size > limit) return NotRead(FileReadStatus::kTooLong, TooLongReason(limit));
  FileText read;
  // One byte more than the size: the read that finds the end needs no larger buffer.
  read.text.resize(size + 1);
  std::size_t done = 0;
  for (;;) {
    // With a reported size of 0 the buffer starts at 1 byte; once that is filled it grows to
    // 65537. Growth happens only while done is within the limit, so the buffer never exceeds the
    // limit by more than 64 KiB.
    if (done == read.text.size()) {
      // The file grew since it was measured (or tells no size, as /proc does): read on.
      if (done > limit) return NotRead(FileReadStatus::kTooLong, TooLongReason(limit));
      read.text.resize(read.text.size() + (std::size_t{1} << 16));
    }
    const ssize_t n = ::read(descriptor, read.text.data() + done, read.text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      return NotRead(FileReadStatus::kCannotRead,
                     std::string("cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The check in the loop runs only when the buffer is full, so a file that ends inside a grown
  // buffer must be measured again here.
  if (done > limit) return NotRead(FileReadStatus::kTooLong, TooLongReason(limit));
  read.text.resize(done);
  return read;
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0)
    return Failed(FileReadStatus::kCannotOpen, errno, "cannot be opened");
  OpenedFile file = Classified(status.st_mode);
  if (file.status != FileReadStatus::kRead) return file;
  // O_NONBLOCK: should the name be replaced by a FIFO meanwhile, the open does not wait.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return Failed(FileReadStatus::kCannotOpen, errno, "cannot be opened");
  if (fstat(descriptor, &status) != 0) {
    // close may overwrite errno, so the reason of the failed fstat is saved first.
    const int error = errno;
    close(descriptor);
    return Failed(FileReadStatus::kCannotOpen, error, "cannot be opened");
  }
  file = Classified(status.st_mode);
  if (file.status != FileReadStatus::kRead) {
    close(descriptor);
    return file;
  }
  // Only O_NONBLOCK is dropped; the other status flags are read back and kept.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  file.descriptor = descriptor;
  return file;
}

FileText ReadRegularFile(const std::string& path, std::size_t limit) {
  const OpenedFile file = OpenRegularFile(path);
  if (file.status != FileReadStatus::kRead) return NotRead(file.status, file.reason);
  FileText read;
  // Growing the buffer can throw; catching it here lets control reach the close below.
  try {
    read = ReadToEnd(file.descriptor, limit);
  } catch (const std::bad_alloc&) {
    read = NotRead(FileReadStatus::kNoMemory, "cannot be read: there is not enough memory");
  }
  close(file.descriptor);
  return read;
}

std::string TooLongReason(std::size_t limit) {
  constexpr std::size_t kMebibyte = std::size_t{1} << 20;
  // 16777216 divides evenly and gives "16 MiB"; 1000 does not and is shown in bytes.
  if (limit % kMebibyte == 0) return "is longer than " + std::to_string(limit / kMebibyte) + " MiB";
  return "is longer than " + std::to_string(limit) + " bytes";
}

}  // namespace kit
