// rfstage-serve: the server `rfstage serve` becomes, with the options rfstage has checked.
//   rfstage-serve RFSTAGE PORT ADDRESS JOBS SECONDS
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rfstage/api_request.h"
#include "rfstage/child_process.h"
#include "rfstage/processors.h"
#include "rfstage/web_server.h"
#include "rfstage/zygote.h"

namespace {

// The description of the command line, from `rfstage serve --describe`.
bool Describe(const std::string& rfstage, rfstage::ServedCommandLine* served) {
  static const std::atomic<bool> kNever{false};
  rfstage::ChildProcess child(rfstage, {"serve", "--describe"}, "/",
                              std::chrono::steady_clock::now() + std::chrono::seconds(30), kNever);
  if (!child.ok()) return false;
  while (child.Read(&served->description) == rfstage::ChildRead::kData) {
  }
  return child.Wait() == 0 && rfstage::ApiCommandsOf(served->description, &served->commands);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("rfstage-serve: started by `rfstage serve`, not by itself\n", stderr);
    return 2;
  }
  // Before any thread: the starters are forked from a process of one thread, one for every
  // four processors (each forks a child in a fraction of a millisecond). Without them each
  // request starts rfstage as a new program.
  rfstage::StartZygote(std::max(1, rfstage::UsableProcessors() / 4));
  const std::string rfstage = argv[1];
  rfstage::ServeOptions options;
  options.port = std::atoi(argv[2]);
  options.listen = argv[3];
  options.jobs = std::atoi(argv[4]);
  options.time_limit = std::atoi(argv[5]);
  rfstage::ServedCommandLine served;
  if (!Describe(rfstage, &served)) {
    std::fprintf(stderr, "rfstage: serve: %s did not describe its command line\n",
                 rfstage.c_str());
    return 1;
  }
  const rfstage::Status status = rfstage::Serve(options, served, rfstage);
  if (!status.ok()) std::fprintf(stderr, "rfstage: %s\n", status.message().c_str());
  return static_cast<int>(status.code());
}
