/*
 * Looks for a Chromium program on PATH and has it turn an HTML string into PDF bytes.
 * PrintHtmlToPdf writes the page to a temporary directory, runs the program through RunQuietly and
 * reads the printed file back from that directory. The page, the browser profile and the PDF live
 * there together and are removed when the function returns, on success or failure.
 */
#include "rfstage/sheet_pdf.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace rfstage {

namespace {

// A temporary directory of its own, removed with everything in it when this ends.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the chosen name over the X's in place, so it
    // needs this modifiable string, and path_ is set only on success, which keeps the destructor
    // from removing anything else.
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/rfstage-sheet-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  /// The directory, empty when none could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs `arguments` with its output to /dev/null; its exit status, or -1.
int RunQuietly(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // These pointers lead into the strings of `arguments`, which must stay unchanged until the child
  // is spawned.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // posix_spawn does not search PATH, so the first argument must already be a path to the program.
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait; trying again keeps the child from being left unreaped.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string ChromiumPath() {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  // With `<=` an empty last directory is visited too: "/bin:" has size 5, the second pass starts
  // at 5, takes an empty directory and looks in ".".
  while (from <= directories.size()) {
    const std::size_t colon = std::min(directories.find(':', from), directories.size());
    const std::string directory = directories.substr(from, colon - from);
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    from = colon + 1;
  }
  return {};
}

Status PrintHtmlToPdf(const std::string& chromium, const std::string& html, std::string* pdf) {
  const TemporaryDirectory scratch;
  if (scratch.path().empty()) return Status::FileError("--output: no temporary directory");
  const std::string page = scratch.path() + "/sheet.html";
  const std::string pdf_path = scratch.path() + "/sheet.pdf";
  {
    // The inner block closes the file before Chromium opens it.
    std::ofstream out(page, std::ios::binary);
    out << html;
    if (!out.flush()) return Status::FileError("--output: " + page + ": cannot be written");
  }
  std::vector<std::string> arguments = {chromium, "--headless"};
  if (geteuid() == 0) arguments.push_back("--no-sandbox");
  for (const char* flag : {"--disable-gpu", "--no-first-run", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync", "--no-pdf-header-footer",
                           "--print-to-pdf-no-header"}) {
    arguments.push_back(flag);
  }
  arguments.push_back("--user-data-dir=" + scratch.path() + "/profile");
  arguments.push_back("--print-to-pdf=" + pdf_path);
  arguments.push_back("file://" + page);
  const int status = RunQuietly(arguments);
  // An exit status of 0 is not enough: a missing or empty PDF is an error as well.
  struct stat info {};
  if (status != 0 || stat(pdf_path.c_str(), &info) != 0 || info.st_size == 0) {
    return Status::FileError("--output: " + chromium + " printed no PDF (exit status " +
                             std::to_string(status) + ")");
  }
  std::ifstream in(pdf_path, std::ios::binary);
  pdf->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return Status::Ok();
}

}  // namespace rfstage
