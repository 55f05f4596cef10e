// One guarded way to read a file the user names: only a regular file (or a link to one) is
// opened and read. A directory, a FIFO, a device or a socket is refused before it is read, so
// that no read waits for a writer or runs on without end; the size is bounded; a failure
// carries the system's reason.
#ifndef CONSOLE_FILE_READ_H_
#define CONSOLE_FILE_READ_H_

#include <cstddef>
#include <string>

namespace kit {

/// How the opening or the reading of a file ended.
enum class FileReadStatus {
  kRead,        ///< opened (and read): the text is there
  kCannotOpen,  ///< the name cannot be looked up or opened (the system's reason in `error`)
  kDirectory,   ///< the name is a directory
  kNotRegular,  ///< the name is a FIFO, a device or a socket
  kTooLong,     ///< the file is longer than the limit
  kCannotRead,  ///< a read failed (the system's reason in `error`)
  kNoMemory,    ///< there is not enough memory for the file's text
};

/// What a name that is not a regular file is, for the reason shown.
enum class FileKind {
  kRegular,          ///< a regular file
  kDirectory,        ///< a directory
  kFifo,             ///< a FIFO (a named pipe)
  kCharacterDevice,  ///< a character device (/dev/zero, a terminal)
  kBlockDevice,      ///< a block device (a disk)
  kSocket,           ///< a socket
  kOther,            ///< anything else the system has
};

/// A file opened for reading, or why it was not.
struct OpenedFile {
  FileReadStatus status = FileReadStatus::kRead;  ///< kRead when `descriptor` is open
  int descriptor = -1;  ///< the open descriptor, blocking, close-on-exec; the caller closes it
  int error = 0;        ///< errno of the failed call, 0 when none
  FileKind kind = FileKind::kRegular;  ///< what the name is
  std::string reason;                  ///< why it was refused ("is a directory"); empty when open
};

/// Opens `path` for reading when it is a regular file (or a link to one). The name is looked
/// at before it is opened, so that no device is opened at all, and the open descriptor is
/// looked at again, so that a name replaced meanwhile is caught; the open never waits (a FIFO
/// put in place meanwhile does not block it) and never takes a controlling terminal.
OpenedFile OpenRegularFile(const std::string& path);

/// The text of a file, or why it was not read.
struct FileText {
  FileReadStatus status = FileReadStatus::kRead;  ///< kRead when `text` is the whole file
  std::string reason;  ///< why not ("is not a regular file (a FIFO)"); empty when read
  std::string text;    ///< the file's bytes as they are
};

/// The whole regular file at `path`, refused when it is longer than `limit` bytes (a file
/// that grows while it is read is read on to the limit, not to its size when opened).
FileText ReadRegularFile(const std::string& path, std::size_t limit);

/// The reason for a file that is longer than `limit`: "is longer than 16 MiB".
std::string TooLongReason(std::size_t limit);

}  // namespace kit

#endif  // CONSOLE_FILE_READ_H_
