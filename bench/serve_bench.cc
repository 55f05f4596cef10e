// The speed of `rfstage serve`: one point answered (request to last byte, loopback) with 64
// clients at once, its median and 99th percentile against 2 ms and 10 ms; and a sweep of 10^5
// points streamed through the API against the command line's own rate into /dev/null, against
// half of it. Each figure is printed with ok or ABOVE (BELOW for a rate).
//
//   serve_bench RFSTAGE [REQUESTS-PER-CLIENT]
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;
constexpr const char* kPoint = R"({"options": {"transistor": "11", "freq": "4e8", "power": "10"}})";
constexpr const char* kSweep =
    R"({"options": {"transistor": "11", "freq": "1e8:1e9:100000", "power": "10"}})";

struct Server {
  pid_t pid = -1;
  int port = 0;
};

// Starts `rfstage serve --port 0` and reads the port from the line it prints.
Server Start(const std::string& rfstage) {
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<std::string> words = {rfstage, "serve", "--port", "0", "--jobs", "64"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Server server;
  if (posix_spawn(&server.pid, rfstage.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    std::exit(1);
  }
  close(out[1]);
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  const std::size_t colon = line.rfind(':');
  server.port = std::atoi(line.c_str() + colon + 1);
  return server;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const std::size_t rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
  return values[std::min(rank, values.size() - 1)];
}

// Milliseconds of each request of every client.
std::vector<double> PointLatencies(int port, int per_client) {
  std::vector<std::vector<double>> times(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (int k = 0; k < per_client; ++k) {
        const auto start = Clock::now();
        const auto answer = client.Post("/api/mwstage", kPoint, "application/json");
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        if (!answer || answer->status != 200) {
          std::fprintf(stderr, "a request failed: %s\n",
                       answer ? std::to_string(answer->status).c_str()
                              : httplib::to_string(answer.error()).c_str());
        }
        times[i].push_back(took.count());
      }
    });
  }
  for (std::thread& client : clients) client.join();
  std::vector<double> all;
  for (const auto& each : times) all.insert(all.end(), each.begin(), each.end());
  return all;
}

// Seconds of the sweep through the API, read to its last byte and dropped as it comes (as
// into /dev/null: the command line's rows go there too).
double ApiSweep(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(120);
  std::size_t bytes = 0;
  const auto start = Clock::now();
  httplib::Request request;
  request.method = "POST";
  request.path = "/api/mwstage";
  request.body = kSweep;
  request.set_header("Content-Type", "application/json");
  request.content_receiver = [&bytes](const char*, std::size_t length, std::uint64_t,
                                      std::uint64_t) {
    bytes += length;
    return true;
  };
  const auto answer = client.send(request);
  const std::chrono::duration<double> took = Clock::now() - start;
  if (!answer || answer->status != 200 || bytes == 0) std::fprintf(stderr, "the sweep failed\n");
  return took.count();
}

// Seconds of the same sweep on the command line, its rows into /dev/null.
double CommandLineSweep(const std::string& rfstage) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {rfstage,   "mwstage", "--transistor", "11",     "--freq",
                                    "1e8:1e9:100000", "--power", "10", "--format", "jsonl"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, rfstage.c_str(), &actions, nullptr, argv.data(), environ) != 0) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = Clock::now() - start;
  return took.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: serve_bench RFSTAGE [REQUESTS-PER-CLIENT]\n");
    return 2;
  }
  const std::string rfstage = argv[1];
  const int per_client = argc > 2 ? std::atoi(argv[2]) : 100;
  const Server server = Start(rfstage);
  PointLatencies(server.port, 5);  // warm up
  const std::vector<double> times = PointLatencies(server.port, per_client);
  const double median = Percentile(times, 0.5);
  const double p99 = Percentile(times, 0.99);
  std::printf("one point, %d clients, %zu requests: median %.3f ms (<= 2 ms %s), p99 %.3f ms "
              "(<= 10 ms %s)\n",
              kClients, times.size(), median, median <= 2 ? "ok" : "ABOVE", p99,
              p99 <= 10 ? "ok" : "ABOVE");
  double api = 1e9;
  double cli = 1e9;
  for (int run = 0; run < 3; ++run) {
    api = std::min(api, ApiSweep(server.port));
    cli = std::min(cli, CommandLineSweep(rfstage));
  }
  const double ratio = cli / api;
  std::printf("10^5-point sweep: API %.0f points/s, command line %.0f points/s: %.2f of its "
              "rate (>= 0.5 %s)\n",
              1e5 / api, 1e5 / cli, ratio, ratio >= 0.5 ? "ok" : "BELOW");
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
  return 0;
}
