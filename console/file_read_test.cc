// The guarded file read on the things a name can stand for: a regular file and a link to one
// are read whole; a directory, a FIFO without a writer, a device and a socket are refused
// without being read (and without waiting); a file beyond the limit is refused; a failed
// open or read carries the system's reason.
#include "console/file_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/support/scratch_directory.h"

namespace kit {
namespace {

using test_support::ScratchDirectory;

/// A name to read and what reading it must give.
struct Case {
  const char* what;                                           ///< shown on a failure
  std::function<std::string(const ScratchDirectory&)> place;  ///< puts it in place: its path
  FileReadStatus status;                                      ///< the status expected
  const char* reason;                                         ///< the reason expected
};

std::string Socket(const ScratchDirectory& dir) {
  const std::string path = dir.File("socket");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(listener);  // the name stays in the directory
  return path;
}

TEST(FileRead, EveryKindOfNameGivesItsStatusAndReason) {
  const Case cases[] = {
      {"regular file", [](const ScratchDirectory& d) { return d.Write("f", "abc\n"); },
       FileReadStatus::kRead, ""},
      {"link to a regular file",
       [](const ScratchDirectory& d) {
         d.Write("f", "abc\n");
         EXPECT_EQ(symlink(d.File("f").c_str(), d.File("link").c_str()), 0);
         return d.File("link");
       },
       FileReadStatus::kRead, ""},
      {"directory", [](const ScratchDirectory& d) { return d.path(); }, FileReadStatus::kDirectory,
       "is a directory"},
      {"FIFO without a writer",
       [](const ScratchDirectory& d) {
         EXPECT_EQ(mkfifo(d.File("fifo").c_str(), 0600), 0);
         return d.File("fifo");
       },
       FileReadStatus::kNotRegular, "is not a regular file (a FIFO)"},
      {"endless device", [](const ScratchDirectory&) { return std::string("/dev/zero"); },
       FileReadStatus::kNotRegular, "is not a regular file (a character device)"},
      {"link to an endless device",
       [](const ScratchDirectory& d) {
         EXPECT_EQ(symlink("/dev/zero", d.File("zero").c_str()), 0);
         return d.File("zero");
       },
       FileReadStatus::kNotRegular, "is not a regular file (a character device)"},
      {"socket", Socket, FileReadStatus::kNotRegular, "is not a regular file (a socket)"},
      {"missing file", [](const ScratchDirectory& d) { return d.File("nosuch"); },
       FileReadStatus::kCannotOpen, "cannot be opened: No such file or directory"},
      {"inside a file", [](const ScratchDirectory& d) { return d.Write("f", "") + "/x"; },
       FileReadStatus::kCannotOpen, "cannot be opened: Not a directory"},
      {"memory of the process",
       [](const ScratchDirectory&) { return std::string("/proc/self/mem"); },
       FileReadStatus::kCannotRead, "cannot be read: Input/output error"},
      {"ten bytes, one more than the limit",
       [](const ScratchDirectory& d) { return d.Write("f", "0123456789"); },
       FileReadStatus::kTooLong, "is longer than 9 bytes"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    const FileText read = ReadRegularFile(c.place(dir), 9);
    EXPECT_EQ(read.status, c.status) << c.what;
    EXPECT_EQ(read.reason, c.reason) << c.what;
    EXPECT_EQ(read.text, c.status == FileReadStatus::kRead ? "abc\n" : "") << c.what;
  }
}

TEST(FileRead, AFileOfExactlyTheLimitIsRead) {
  ScratchDirectory dir;
  const FileText read = ReadRegularFile(dir.Write("f", "123456789"), 9);
  EXPECT_EQ(read.status, FileReadStatus::kRead);
  EXPECT_EQ(read.text, "123456789");
  EXPECT_EQ(ReadRegularFile(dir.Write("empty", ""), 9).status, FileReadStatus::kRead);
}

TEST(FileRead, AFileThatTellsNoSizeIsReadToItsEndOrTheLimit) {
  // /proc files report a size of 0 and hold more.
  const FileText read = ReadRegularFile("/proc/self/status", std::size_t{1} << 20);
  EXPECT_EQ(read.status, FileReadStatus::kRead);
  EXPECT_NE(read.text.find("Pid:"), std::string::npos) << read.text;
  const FileText bounded = ReadRegularFile("/proc/self/status", 16);
  EXPECT_EQ(bounded.status, FileReadStatus::kTooLong);
  EXPECT_EQ(bounded.reason, "is longer than 16 bytes");
}

TEST(FileRead, TheOpenedFileIsBlockingAndCloseOnExec) {
  ScratchDirectory dir;
  const OpenedFile file = OpenRegularFile(dir.Write("f", "x"));
  ASSERT_EQ(file.status, FileReadStatus::kRead) << file.reason;
  EXPECT_EQ(fcntl(file.descriptor, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(file.descriptor, F_GETFD) & FD_CLOEXEC, 0);
  close(file.descriptor);
  const OpenedFile device = OpenRegularFile("/dev/null");
  EXPECT_EQ(device.kind, FileKind::kCharacterDevice);
  EXPECT_EQ(device.descriptor, -1);
}

TEST(FileRead, TheTooLongReasonSaysMebibytesWhenWhole) {
  EXPECT_EQ(TooLongReason(std::size_t{16} << 20), "is longer than 16 MiB");
  EXPECT_EQ(TooLongReason(1000), "is longer than 1000 bytes");
}

}  // namespace
}  // namespace kit
