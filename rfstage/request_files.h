// The private directory of a request, and the files it sends as content (a parts file, a
// parameter file), written into a private temporary directory of the request that is removed
// with it. A request without files makes no directory.
#ifndef RFSTAGE_REQUEST_FILES_H_
#define RFSTAGE_REQUEST_FILES_H_

#include <string>
#include <vector>

#include "rfstage/api_request.h"
#include "rfstage/status.h"

namespace rfstage {

/// The private directory of one request's files.
class RequestFiles {
 public:
  /// No directory of its own yet: the request runs in an empty one the server's requests
  /// share, which nothing can be written into.
  RequestFiles();
  RequestFiles(const RequestFiles&) = delete;
  RequestFiles& operator=(const RequestFiles&) = delete;
  /// Removes the files and the directory.
  ~RequestFiles();

  /// Makes the request's own directory, writes each file into it and adds "--OPTION=PATH"
  /// for it to `arguments`.
  Status Write(const std::vector<UploadedFile>& files, std::vector<std::string>* arguments);
  /// The path of the file `name` the child is to write in the directory (removed with it).
  std::string Expect(const std::string& name) {
    paths_.push_back(directory_ + "/" + name);
    return paths_.back();
  }
  /// The directory (the child's working directory, so that no file of the server's is read):
  /// its own once written, else the shared empty one; empty when neither could be made.
  const std::string& directory() const { return directory_.empty() ? shared_ : directory_; }
  /// `text` with the paths of the files replaced by the names of their options.
  std::string WithoutPaths(std::string text) const;

 private:
  std::string directory_;
  std::string shared_;
  std::vector<std::string> paths_;
};

}  // namespace rfstage

#endif  // RFSTAGE_REQUEST_FILES_H_
