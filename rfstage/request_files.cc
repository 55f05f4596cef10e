#include "rfstage/request_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace rfstage {

namespace {

// The server's own folder for the requests' directories, made on the first request and
// removed when the server ends. The directories are spread over a few folders in it: making
// and removing entries of one folder takes that folder's lock, which many requests at once
// would wait for in turn.
class RequestFolders {
 public:
  static constexpr int kFolders = 32;
  RequestFolders() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/rfstage-serve-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    for (int i = 0; i < kFolders; ++i) mkdir(Folder(i).c_str(), 0700);
    // Nothing can be written into it: a request without files runs there.
    if (mkdir(Empty().c_str(), 0500) != 0) root_.clear();
  }
  ~RequestFolders() {
    if (root_.empty()) return;
    for (int i = 0; i < kFolders; ++i) rmdir(Folder(i).c_str());
    rmdir(Empty().c_str());
    rmdir(root_.c_str());
  }
  // The empty directory the requests without files share; empty when there is none.
  std::string Empty() const { return root_.empty() ? root_ : root_ + "/empty"; }
  // The pattern of the next request's directory for mkdtemp; empty when there is no folder.
  std::string NextPattern() {
    if (root_.empty()) return std::string();
    return Folder(static_cast<int>(next_++ % kFolders)) + "/XXXXXX";
  }

 private:
  std::string Folder(int i) const { return root_ + "/" + std::to_string(i); }
  std::string root_;
  std::atomic<unsigned> next_{0};
};

// Writes `content` whole into a new file `path` only its owner reads.
bool WriteNew(const std::string& path, const std::string& content) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return close(fd) == 0 && done == content.size();
}

// The server's folders, made on the first request.
RequestFolders& Folders() {
  static RequestFolders folders;
  return folders;
}

}  // namespace

RequestFiles::RequestFiles() {
  static const std::string empty = Folders().Empty();
  shared_ = empty;
}

RequestFiles::~RequestFiles() {
  for (const std::string& path : paths_) unlink(path.c_str());
  if (!directory_.empty()) rmdir(directory_.c_str());
}

Status RequestFiles::Write(const std::vector<UploadedFile>& files,
                           std::vector<std::string>* arguments) {
  std::string pattern = Folders().NextPattern();
  if (pattern.empty() || mkdtemp(pattern.data()) == nullptr) {
    return Status::FileError("cannot make a directory for the request's files");
  }
  directory_ = pattern;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string path = directory_ + "/" + files[i].option;
    paths_.push_back(path);
    if (!WriteNew(path, files[i].content)) {
      return Status::FileError("cannot write the request's file for --" + files[i].option);
    }
    arguments->push_back("--" + files[i].option + "=" + path);
  }
  return Status::Ok();
}

std::string RequestFiles::WithoutPaths(std::string text) const {
  if (directory_.empty()) return text;
  const std::string prefix = directory_ + "/";
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    text.erase(at, prefix.size());
  }
  return text;
}

}  // namespace rfstage
