/*
 * Gives gnuplot a temporary file to draw into and brings the finished plot to its place. Beside
 * makes the file in the target's own directory and ForStdout makes one that loses its name at
 * once; Deliver then checks that the plot is whole and either renames the file onto the target or
 * copies it out, by whether target_ is empty. A PlotOutput owns its descriptor and, until a rename
 * succeeds, the named temporary file, which the destructor removes.
 */
#include "rfstage/plot_output.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

namespace rfstage {

namespace {

std::string Reason(int number) { return std::strerror(number); }

// The directory of a path ("." for a bare name) and the name in it.
std::pair<std::string, std::string> Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file that `path` stands for through its symbolic links (it need not exist yet); nothing,
// with `*number` the errno, when a link cannot be read or links loop.
std::optional<std::string> Resolved(std::string path, int* number) {
  // The count stops links that point at each other. A path that lstat cannot read is returned as
  // it stands, so that Beside meets the error itself and can let a missing file through.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(4096, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    // readlink does not say when it cuts a name short, so a result that fills the buffer is
    // refused as too long.
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
      *number = length < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    link.resize(static_cast<std::size_t>(length));
    // A relative link counts from the directory that holds it: "b.svg" read at "out/a.svg" leads
    // to "out/b.svg".
    if (link.front() != '/') {
      const std::string directory = Split(path).first;
      link = (directory == "/" ? "" : directory) + "/" + link;
    }
    path = link;
  }
  *number = ELOOP;
  return {};
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Twelve hexadecimal digits that no other rfstage is likely to pick at the same moment.
std::string RandomTag(int attempt) {
  unsigned char bytes[6] = {};
  // GRND_NONBLOCK makes the call fail rather than wait for entropy; the clock and process number
  // then stand in. The attempt is mixed into the sixth byte, so that a retry differs even when the
  // clock has not moved.
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long mixed = static_cast<unsigned long long>(getpid()) * 1'000'003ULL ^
                                     static_cast<unsigned long long>(now.tv_nsec) ^
                                     static_cast<unsigned long long>(attempt) << 40;
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(mixed >> (8 * i));
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string tag;
  for (const unsigned char b : bytes) tag += {kDigits[b >> 4], kDigits[b & 15]};
  return tag;
}

// A new file ".NAME.TAG" beside `target`, opened for reading and writing; -1 (errno set) when
// it cannot be made.
int CreateBeside(const std::string& target, std::string* temporary) {
  const auto [directory, base] = Split(target);
  // O_EXCL makes open fail for a name that is taken, and only that failure draws a new tag. The
  // base is cut to 200 bytes, which with two dots and twelve digits makes 214 at most, under the
  // usual limit of 255.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary =
        (directory == "/" ? "" : directory) + "/." + base.substr(0, 200) + "." + RandomTag(attempt);
    const int descriptor =
        open(temporary->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Whether the file holds a plot that gnuplot finished: not empty, and for SVG, PNG and PDF
// with the end each format closes with.
bool PlotIsWhole(const std::string& terminal, int descriptor) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || info.st_size <= 0) return false;
  char tail[64];
  // Reads the last 64 bytes, or the whole of a shorter file: a size of 1000 starts at 936. pread
  // takes its own offset, so it does not matter where the writing left the file position.
  const off_t from = std::max<off_t>(0, info.st_size - static_cast<off_t>(sizeof tail));
  const ssize_t got = pread(descriptor, tail, static_cast<std::size_t>(info.st_size - from), from);
  if (got <= 0) return false;
  std::string_view end(tail, static_cast<std::size_t>(got));
  if (terminal == "svg") {
    while (!end.empty() && (end.back() == '\n' || end.back() == ' ')) end.remove_suffix(1);
    return end.ends_with("</svg>");
  }
  if (terminal == "pngcairo") return end.ends_with("IEND\xAE\x42\x60\x82");
  if (terminal == "pdfcairo") return end.find("%%EOF") != std::string_view::npos;
  return true;
}

// Copies the file to `out` and flushes it; false, with `error` set, when a write fails.
bool CopyTo(int descriptor, std::FILE* out, std::string* error) {
  char buffer[1 << 14];
  for (off_t at = 0;;) {
    const ssize_t got = pread(descriptor, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = "cannot read the plot back: " + Reason(errno);
      return false;
    }
    if (got == 0) break;
    if (std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) !=
        static_cast<std::size_t>(got)) {
      *error = "cannot write the plot: " + Reason(errno);
      return false;
    }
    at += got;
  }
  // fwrite may only have filled the stream's buffer, so a full disk can first show here.
  if (std::fflush(out) != 0) {
    *error = "cannot write the plot: " + Reason(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string PlotFileNameProblem(const std::string& name) {
  if (name.find_first_of("\n\r") != std::string::npos) {
    return "--output: a file name with a line end (\\n or \\r) is refused";
  }
  return {};
}

std::unique_ptr<PlotOutput> PlotOutput::Beside(const std::string& target, std::string* error) {
  const auto refused = [&](const std::string& reason) {
    *error = "--output: " + target + ": " + reason;
    return nullptr;
  };
  int number = 0;
  const std::optional<std::string> resolved = Resolved(target, &number);
  if (!resolved) return refused(Reason(number));
  struct stat info {};
  if (lstat(resolved->c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return refused("not a regular file (" + KindOf(info.st_mode) + ")");
    // A rename asks for permission on the directory, not on the file; without this test a
    // read-only file would be replaced.
    if (faccessat(AT_FDCWD, resolved->c_str(), W_OK, AT_EACCESS) != 0)
      return refused(Reason(errno));
  } else if (errno != ENOENT) {
    return refused(Reason(errno));
  }
  std::string temporary;
  const int descriptor = CreateBeside(*resolved, &temporary);
  if (descriptor < 0) return refused(Reason(errno));
  return std::unique_ptr<PlotOutput>(new PlotOutput(descriptor, target, temporary, *resolved));
}

std::unique_ptr<PlotOutput> PlotOutput::ForStdout(std::string* error) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  std::string pattern = std::string(folder) + "/rfstage-plot-XXXXXX";
  // mkostemp writes the real name over the X's, so the pattern must be a writable string, and it
  // is what unlink needs below.
  const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) {
    *error = "cannot make a temporary file for the plot in " + std::string(folder) + ": " +
             Reason(errno);
    return nullptr;
  }
  // With its name gone the file lives until the last descriptor on it is closed, so nothing is
  // left behind even after a crash.
  unlink(pattern.c_str());
  return std::unique_ptr<PlotOutput>(new PlotOutput(descriptor, "", "", ""));
}

PlotOutput::PlotOutput(int descriptor, std::string name, std::string temporary, std::string target)
    : descriptor_(descriptor),
      name_(std::move(name)),
      temporary_(std::move(temporary)),
      target_(std::move(target)) {}

PlotOutput::~PlotOutput() {
  close(descriptor_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool PlotOutput::Deliver(const std::string& terminal, std::FILE* out, std::string* error) {
  if (!PlotIsWhole(terminal, descriptor_)) {
    *error = target_.empty() ? "gnuplot wrote no whole plot"
                             : "--output: " + name_ +
                                   ": gnuplot wrote no whole plot; the file is left as it was";
    return false;
  }
  if (target_.empty()) return CopyTo(descriptor_, out, error);
  // The data are flushed before the name changes, so that a crash in between does not leave the
  // target half written. On failure temporary_ stays set and the destructor removes the file.
  if (fsync(descriptor_) != 0 || rename(temporary_.c_str(), target_.c_str()) != 0) {
    *error = "--output: " + name_ + ": " + Reason(errno);
    return false;
  }
  // The temporary name is gone after the rename; clearing it keeps the destructor from unlinking a
  // path that is no longer this object's.
  temporary_.clear();
  return true;
}

}  // namespace rfstage
