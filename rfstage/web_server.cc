#include "rfstage/web_server.h"

#include <httplib.h>
#include <pthread.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "rfstage/child_process.h"
#include "rfstage/processors.h"
#include "rfstage/request_files.h"
#include "rfstage/visible_text.h"
#include "rfstage/web_assets.h"

namespace rfstage {

namespace {

// Where Debian installs the plotting library the page uses (libjs-dygraphs).
constexpr const char* kDygraphs = "/usr/share/javascript/dygraphs/";
// How long a request waits for a free calculation before it is told to come back.
constexpr std::chrono::seconds kSlotWait{2};

// The calculations running at once, at most `limit`.
class Slots {
 public:
  explicit Slots(int limit) : limit_(limit), free_(limit) {}
  // Takes a slot, waiting a while for one; false when none came free.
  bool Take() {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, kSlotWait, [this] { return free_ > 0; })) return false;
    --free_;
    return true;
  }
  void Give() {
    {
      std::lock_guard lock(mutex_);
      ++free_;
    }
    freed_.notify_all();
  }
  // Waits (a while at most) until no calculation runs.
  void WaitIdle(std::chrono::seconds most) {
    std::unique_lock lock(mutex_);
    freed_.wait_for(lock, most, [this] { return free_ == limit_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  int limit_;
  int free_;
};

// Set when the server is asked to end: the children running stop on a whole row.
std::atomic<bool> stopping{false};

// The error line of the command line: "rfstage: " and the message, control bytes escaped.
std::string ErrorBody(const std::string& message) {
  std::string line = "rfstage: ";
  AppendVisible(message, &line);
  return line + "\n";
}

// The media type of the rows of a format.
std::string TypeOf(const std::string& format) {
  if (format == "jsonl") return "application/x-ndjson; charset=utf-8";
  if (format == "json") return "application/json; charset=utf-8";
  if (format == "csv") return "text/csv; charset=utf-8";
  return "text/plain; charset=utf-8";
}

// The HTTP status of a child that wrote no rows: a usage error or a file it refused.
int HttpStatusOf(int exit_status) {
  if (exit_status == static_cast<int>(ExitStatus::kUsage)) return 400;
  if (exit_status == static_cast<int>(ExitStatus::kFileError)) return 422;
  return 500;
}

// One request's calculation, alive while its rows stream.
struct Calculation {
  Calculation(Slots* slots_in, const std::string& rfstage,
              const std::vector<std::string>& arguments, int seconds,
              std::unique_ptr<RequestFiles> files_in)
      : slots(slots_in),
        files(std::move(files_in)),
        child(rfstage, arguments, files->directory(),
              std::chrono::steady_clock::now() + std::chrono::seconds(seconds), stopping) {}
  ~Calculation() { slots->Give(); }
  Slots* slots;
  std::unique_ptr<RequestFiles> files;
  ChildProcess child;
  std::string pending;
};

// Streams the rest of a calculation's rows after its first bytes.
void StreamRows(const std::shared_ptr<Calculation>& calculation, const std::string& format,
                httplib::Response& res) {
  res.set_chunked_content_provider(
      TypeOf(format), [calculation](std::size_t, httplib::DataSink& sink) {
        Calculation& c = *calculation;
        if (c.pending.empty() && c.child.Read(&c.pending) != ChildRead::kData) {
          c.child.Wait();
          sink.done();
          return true;
        }
        const bool written = sink.write(c.pending.data(), c.pending.size());
        c.pending.clear();
        return written;
      });
}

// The media type of a file the command wrote, by its extension.
std::string FileTypeOf(const std::string& name) {
  static const std::map<std::string, std::string> kTypes = {
      {"html", "text/html; charset=utf-8"}, {"pdf", "application/pdf"},
      {"svg", "image/svg+xml"},             {"png", "image/png"},
      {"csv", "text/csv; charset=utf-8"},   {"json", "application/json"}};
  const auto found = kTypes.find(name.substr(name.rfind('.') + 1));
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

// Runs a command that writes the file `path` and answers with that file (a design sheet).
void AnswerWithFile(Slots* slots, const std::string& rfstage,
                    const std::vector<std::string>& arguments, int seconds,
                    std::unique_ptr<RequestFiles> files, const std::string& path,
                    const std::string& name, httplib::Response& res) {
  Calculation calculation(slots, rfstage, arguments, seconds, std::move(files));
  std::string ignored;
  while (calculation.child.ok() && calculation.child.Read(&ignored) == ChildRead::kData) {
    ignored.clear();
  }
  const int exit_status = calculation.child.ok() ? calculation.child.Wait() : 127;
  std::ifstream file(path, std::ios::binary);
  if (exit_status != 0 || !file) {
    res.status = exit_status == 0 ? 500 : HttpStatusOf(exit_status);
    const std::string& text = calculation.child.error_text();
    res.set_content(text.empty() ? ErrorBody("the command wrote no file")
                                 : calculation.files->WithoutPaths(text),
                    "text/plain; charset=utf-8");
    return;
  }
  std::ostringstream content;
  content << file.rdbuf();
  res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
  res.set_content(content.str(), FileTypeOf(name).c_str());
}

// The request's files, in a directory of its own; a request that sends none and asks for no
// file back makes none (it runs in the empty directory the requests share).
Status WriteFiles(ApiCommandLine* line, RequestFiles* files) {
  if (!line->files.empty() || !line->output.empty()) {
    return files->Write(line->files, &line->arguments);
  }
  if (files->directory().empty()) return Status::FileError("cannot make a directory for requests");
  return Status::Ok();
}

// Runs one API request: the command line, its first bytes, then the stream or the error.
void RunRequest(const ServedCommandLine& served, const ServeOptions& options,
                const std::string& rfstage, Slots* slots, const httplib::Request& req,
                httplib::Response& res) {
  ApiCommandLine line;
  if (Status read = ApiArguments(served.commands, req.matches[1], req.body, &line); !read.ok()) {
    res.status = 400;
    res.set_content(ErrorBody(read.message()), "text/plain; charset=utf-8");
    return;
  }
  if (stopping || !slots->Take()) {
    res.status = 503;
    res.set_header("Retry-After", "1");
    res.set_content(ErrorBody("busy: too many calculations at once; try again"), "text/plain");
    return;
  }
  auto files = std::make_unique<RequestFiles>();
  if (Status written = WriteFiles(&line, files.get()); !written.ok()) {
    slots->Give();
    res.status = 500;
    res.set_content(ErrorBody(written.message()), "text/plain; charset=utf-8");
    return;
  }
  if (!line.output.empty()) {
    const std::string path = files->Expect(line.output);
    line.arguments.push_back("--output=" + path);
    AnswerWithFile(slots, rfstage, line.arguments, options.time_limit, std::move(files), path,
                   line.output, res);
    return;
  }
  auto calculation =
      std::make_shared<Calculation>(slots, rfstage, line.arguments, options.time_limit,
                                    std::move(files));
  if (calculation->child.ok() && calculation->child.Read(&calculation->pending) == ChildRead::kData) {
    // An answer whose end comes with its next read (one point, a short table) goes whole, with
    // its length: fewer writes and packets than a chunked stream.
    if (calculation->child.Read(&calculation->pending) == ChildRead::kEnd) {
      calculation->child.Wait();
      res.set_content(std::move(calculation->pending), TypeOf(line.format));
      return;
    }
    StreamRows(calculation, line.format, res);
    return;
  }
  const int exit_status = calculation->child.ok() ? calculation->child.Wait() : 127;
  if (exit_status == 0) {
    res.set_content("", TypeOf(line.format));
    return;
  }
  res.status = HttpStatusOf(exit_status);
  const std::string& text = calculation->child.error_text();
  res.set_content(text.empty() ? ErrorBody("the calculation failed")
                               : calculation->files->WithoutPaths(text),
                  "text/plain; charset=utf-8");
}

// The Host values this server answers to.
std::set<std::string> OwnHosts(const std::string& listen, int port) {
  const std::string suffix = ":" + std::to_string(port);
  std::set<std::string> hosts = {"127.0.0.1" + suffix, "localhost" + suffix, "[::1]" + suffix};
  hosts.insert((listen.find(':') != std::string::npos ? "[" + listen + "]" : listen) + suffix);
  if (listen == "0.0.0.0" || listen == "::") {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) hosts.insert(std::string(name) + suffix);
  }
  return hosts;
}

// A file of the plotting library, read once; empty when the library is not installed.
std::string ReadDygraphs(const std::string& name) {
  std::ifstream file(kDygraphs + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The page, its scripts and the plotting library.
void RouteFiles(httplib::Server& server) {
  for (const WebAsset& asset : WebAssets()) {
    server.Get(std::string(asset.path), [&asset](const httplib::Request&, httplib::Response& res) {
      res.set_content(asset.content.data(), asset.content.size(), std::string(asset.type).c_str());
    });
  }
  static const std::map<std::string, std::pair<std::string, std::string>> kLibrary = {
      {"/dygraphs/dygraph.min.js",
       {ReadDygraphs("dygraph.min.js"), "text/javascript; charset=utf-8"}},
      {"/dygraphs/dygraph.min.css", {ReadDygraphs("dygraph.min.css"), "text/css"}}};
  for (const auto& [path, file] : kLibrary) {
    server.Get(path, [&file](const httplib::Request&, httplib::Response& res) {
      if (file.first.empty()) {
        res.status = 404;
        return;
      }
      res.set_content(file.first, file.second.c_str());
    });
  }
}

// Every route and the limits of the server.
void Configure(httplib::Server& server, const ServeOptions& options,
               const ServedCommandLine& served, const std::string& rfstage, Slots* slots) {
  server.set_payload_max_length(kMaxRequestBody);
  server.set_read_timeout(10);
  server.set_write_timeout(30);
  server.set_keep_alive_timeout(2);
  server.set_keep_alive_max_count(1000);
  // A streamed answer ends in small writes: without this, Nagle's algorithm holds them for
  // the client's delayed acknowledgement (tens of milliseconds on loopback).
  server.set_tcp_nodelay(true);
  // Threads for the connections (a kept-alive one holds its thread); the calculations at once
  // are bounded by the slots.
  server.new_task_queue = [] { return new httplib::ThreadPool(256); };
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                              {"Cache-Control", "no-store"},
                              {"Content-Security-Policy",
                               "default-src 'self'; img-src 'self' data: blob:; "
                               "style-src 'self' 'unsafe-inline'; frame-ancestors 'none'"}});
  RouteFiles(server);
  server.Get("/api/describe", [&served](const httplib::Request&, httplib::Response& res) {
    res.set_content(served.description, "application/json; charset=utf-8");
  });
  // `slots` is this function's own parameter: the handler keeps the pointer, not a reference
  // to it, since it runs long after Configure has returned.
  server.Post(R"(/api/([a-z0-9-]+))", [&served, &options, &rfstage, slots](
                                          const httplib::Request& req, httplib::Response& res) {
    RunRequest(served, options, rfstage, slots, req, res);
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    const std::string reason = res.status == 413 ? "the request's body is larger than 1 MiB"
                               : res.status == 404 ? "no such page or command"
                                                   : "a bad request";
    res.set_content(ErrorBody(reason), "text/plain; charset=utf-8");
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                  std::exception_ptr) {
    res.status = 500;
    res.set_content(ErrorBody("the server failed on this request"), "text/plain");
  });
}

// Refuses a request whose Host is not this server's own address (a page elsewhere that
// points at it).
void CheckHost(httplib::Server& server, std::set<std::string> hosts) {
  server.set_pre_routing_handler(
      [hosts = std::move(hosts)](const httplib::Request& req, httplib::Response& res) {
        if (hosts.contains(req.get_header_value("Host"))) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        res.status = 403;
        res.set_content(ErrorBody("Host \"" + req.get_header_value("Host") +
                                  "\": not this server's address"),
                        "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      });
}

// Waits for SIGINT or SIGTERM (blocked in every thread), then has the calculations running
// end on a whole row, lets their answers finish and stops the server; SIGUSR1 only wakes it
// when the server ended by itself.
std::thread SignalWatch(httplib::Server* server, Slots* slots) {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return std::thread([server, slots, signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    stopping = true;
    if (signal != SIGUSR1) slots->WaitIdle(std::chrono::seconds(10));
    server->stop();
  });
}

}  // namespace

Status Serve(const ServeOptions& options, const ServedCommandLine& served,
             const std::string& rfstage) {
  const int processors = UsableProcessors();
  Slots slots(options.jobs > 0 ? options.jobs : 2 * processors);
  signal(SIGPIPE, SIG_IGN);
  httplib::Server server;
  std::thread watch = SignalWatch(&server, &slots);
  Configure(server, options, served, rfstage, &slots);
  int listening = -1;
  server.set_socket_options([&listening](int socket) {
    listening = socket;
    httplib::default_socket_options(socket);
  });
  int port = options.port;
  const bool bound = port == 0 ? (port = server.bind_to_any_port(options.listen)) > 0
                               : server.bind_to_port(options.listen, port);
  Status status;
  // The library listens with a backlog of 5: many clients connecting at once would have
  // their connections dropped and retried a second later. Listening again raises it.
  if (bound && listening >= 0) ::listen(listening, SOMAXCONN);
  if (!bound) {
    status = Status::FileError("--listen " + options.listen + " --port " +
                               std::to_string(options.port) + ": cannot listen there");
  } else {
    CheckHost(server, OwnHosts(options.listen, port));
    const std::string host =
        options.listen.find(':') != std::string::npos ? "[" + options.listen + "]" : options.listen;
    std::printf("rfstage: serving on http://%s:%d/ (open it in a browser; Ctrl-C ends)\n",
                host.c_str(), port);
    std::fflush(stdout);
    server.listen_after_bind();
  }
  if (!stopping) pthread_kill(watch.native_handle(), SIGUSR1);
  watch.join();
  return status;
}

}  // namespace rfstage
