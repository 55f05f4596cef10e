// The random-session driver: runs thousands of seeded random sessions of one program, each
// in a fresh directory with a time limit, and checks every run (screen_check.h). A failing
// session is printed with its seed, its file and its typed lines, and is replayed with
//   random_sessions --program NAME --replay SEED
//
// Options: --program mwstage|mwmult|hfstage (required), --sessions N, --seed S (the base
// seed of the series), --threads T, --limit-ms L (per session), --replay SEED (one session,
// screen shown), --trace (one line per session: seed, ending, first stderr line), --binary
// PATH (run that executable instead of the one built here), --against OLD (also run every
// session through the executable OLD and count it faulty unless stdout, stderr and the
// ending are the same byte for byte: a refactor's check against the program before it). The
// environment variable RANDOM_SESSIONS sets the default count.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/cp866.h"
#include "tests/random_sessions/screen_check.h"
#include "tests/random_sessions/sessions.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

using kit::Cp866ToUtf8;

namespace {

#ifdef RANDOM_SESSIONS_SLOW_BUILD
// Sanitizer builds start each program several times more slowly.
constexpr std::size_t kDefaultSessions = 1000;
constexpr long kDefaultLimitMs = 30000;
#else
constexpr std::size_t kDefaultSessions = 3000;
constexpr long kDefaultLimitMs = 10000;
#endif
constexpr std::uint64_t kDefaultSeed = 20240607;
constexpr std::size_t kMostShown = 5;    // failing sessions printed in full
constexpr std::size_t kStopAfter = 200;  // failing sessions after which the series stops

/// The command line.
struct Options {
  std::string program;
  std::size_t sessions = kDefaultSessions;
  std::uint64_t seed = kDefaultSeed;
  unsigned threads = 0;
  long limit_ms = kDefaultLimitMs;
  bool replay = false;
  std::uint64_t replay_seed = 0;
  bool trace = false;
  std::string binary;   // the executable under test, when not the one built here
  std::string against;  // an executable whose runs must be identical, or empty
};

/// The path of each program built into this driver.
std::string ProgramPath(Program program) {
  switch (program) {
#ifdef MWSTAGE_PROGRAM
    case Program::Mwstage: return MWSTAGE_PROGRAM;
#endif
#ifdef MWMULT_PROGRAM
    case Program::Mwmult: return MWMULT_PROGRAM;
#endif
#ifdef HFSTAGE_PROGRAM
    case Program::Hfstage: return HFSTAGE_PROGRAM;
#endif
    default: return "";
  }
}

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "random_sessions: %s\nusage: random_sessions --program mwstage|mwmult|hfstage "
               "[--sessions N] [--seed S] [--threads T] [--limit-ms L] [--replay SEED] [--trace] "
               "[--binary PATH] [--against OLD]\n",
               why.c_str());
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  if (const char* count = std::getenv("RANDOM_SESSIONS")) options.sessions = std::stoul(count);
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--trace") {
      options.trace = true;
      continue;
    }
    if (i + 1 >= argc) Usage("no value after " + option);
    const std::string value = argv[++i];
    if (option == "--program")
      options.program = value;
    else if (option == "--sessions")
      options.sessions = std::stoul(value);
    else if (option == "--seed")
      options.seed = std::stoull(value, nullptr, 0);
    else if (option == "--threads")
      options.threads = static_cast<unsigned>(std::stoul(value));
    else if (option == "--limit-ms")
      options.limit_ms = std::stol(value);
    else if (option == "--binary")
      options.binary = value;
    else if (option == "--against")
      options.against = value;
    else if (option == "--replay")
      options.replay = true, options.replay_seed = std::stoull(value, nullptr, 0);
    else
      Usage("unknown option " + option);
  }
  return options;
}

/// Puts the session's parameter file in place.
void PrepareDirectory(const Session& session, const ScratchDirectory& directory) {
  if (!session.file) return;
  const ParameterFile& file = *session.file;
  if (file.kind == FileKind::Regular) directory.Write(file.name, file.contents);
  if (file.kind == FileKind::Directory) mkdir(directory.File(file.name).c_str(), 0755);
}

RunResult RunSession(const Session& session, const std::string& path, long limit_ms) {
  ScratchDirectory directory;
  PrepareDirectory(session, directory);
  RunRequest request = RequestFor(path, directory.path(), session.Input());
  request.limit = std::chrono::milliseconds(limit_ms);
  return RunProgram(request);
}

/// Output in UTF-8 for reading, control bytes escaped; only the last `tail` bytes.
std::string Shown(const std::string& terminal_bytes, std::size_t tail) {
  std::string cp866;
  if (!ScreenAsCp866(terminal_bytes, &cp866)) return Escaped(terminal_bytes);
  if (cp866.size() > tail) cp866 = "... " + cp866.substr(cp866.size() - tail);
  std::string text;
  for (const char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    const bool control = (byte < 32 && c != '\n') || byte == 127;
    text += control ? Escaped(std::string(1, c)) : Cp866ToUtf8(std::string(1, c));
  }
  return text;
}

void PrintSession(const Session& session, const RunResult& run,
                  const std::vector<std::string>& problems) {
  std::string text = problems.empty() ? "session passes\n" : "FAULTY SESSION\n";
  for (const std::string& problem : problems) text += "  fault: " + problem + "\n";
  text += Describe(session) + "  the run: " + run.Ending() + " after " +
          std::to_string(run.seconds) + " s\n  screen:\n" + Shown(run.out, 6000) + "\n  stderr:\n" +
          Shown(run.err, 2000) + "\n";
  std::fputs(text.c_str(), stdout);
}

/// What a series of sessions found.
struct Tally {
  std::mutex lock;
  std::map<int, std::size_t> statuses;
  std::map<std::string, std::size_t> reached;
  std::atomic<std::size_t> failing{0};
  std::size_t run = 0;
  double slowest = 0;
  std::vector<std::uint64_t> failing_seeds;
};

void Trace(const Session& session, const RunResult& run) {
  std::string err = run.err.substr(0, run.err.find('\n'));
  std::printf("%llu: %s, %zu lines typed; %s\n", static_cast<unsigned long long>(session.seed),
              run.Ending().c_str(), session.lines.size(), Shown(err, 200).c_str());
}

/// Where two runs of the same session differ; empty when they are the same byte for byte.
std::vector<std::string> Differences(const RunResult& run, const RunResult& old) {
  std::vector<std::string> differences;
  if (run.Ending() != old.Ending()) {
    differences.push_back("ends with " + run.Ending() + ", before with " + old.Ending());
  }
  const auto compare = [&](const std::string& now, const std::string& before, const char* what) {
    if (now == before) return;
    std::size_t at = 0;
    while (at < now.size() && at < before.size() && now[at] == before[at]) ++at;
    differences.push_back(std::string(what) + " differs from byte " + std::to_string(at) +
                          ": now \"" + Escaped(now.substr(at, 60)) + "\", before \"" +
                          Escaped(before.substr(at, 60)) + "\"");
  };
  compare(run.out, old.out, "stdout");
  compare(run.err, old.err, "stderr");
  return differences;
}

void Record(const Session& session, const RunResult& run, Tally* tally, bool trace,
            const std::vector<std::string>& differences = {}) {
  std::vector<std::string> problems = CheckRun(session, run);
  problems.insert(problems.end(), differences.begin(), differences.end());
  std::lock_guard<std::mutex> guard(tally->lock);
  if (trace) Trace(session, run);
  ++tally->run;
  ++tally->statuses[run.exited ? run.status : -run.signal];
  tally->slowest = std::max(tally->slowest, run.seconds);
  std::string screen;
  ScreenAsCp866(run.out, &screen);
  for (const Milestone& milestone : Milestones(session.program)) {
    if (screen.find(milestone.marker) != std::string::npos) ++tally->reached[milestone.label];
  }
  if (problems.empty()) return;
  ++tally->failing;
  tally->failing_seeds.push_back(session.seed);
  if (tally->failing <= kMostShown) PrintSession(session, run, problems);
}

/// The seed of the session with index `index` of a series.
std::uint64_t SessionSeed(Program program, std::uint64_t base, std::size_t index) {
  return MixSeed(MixSeed(base * 4 + static_cast<std::uint64_t>(program)) + index);
}

void PrintSummary(Program program, const Options& options, const Tally& tally, double seconds,
                  unsigned threads) {
  std::printf(
      "%s: %zu sessions (base seed %llu) in %.1f s on %u threads, slowest %.3f s; "
      "exit statuses:",
      ProgramName(program), tally.run, static_cast<unsigned long long>(options.seed), seconds,
      threads, tally.slowest);
  for (const auto& [status, count] : tally.statuses) std::printf(" %d x%zu", status, count);
  std::printf("; reached:");
  for (const Milestone& milestone : Milestones(program)) {
    const auto found = tally.reached.find(milestone.label);
    std::printf(" %s %zu,", milestone.label.c_str(),
                found == tally.reached.end() ? 0 : found->second);
  }
  std::printf(" %zu faulty sessions%s\n", tally.failing.load(),
              tally.failing >= kStopAfter ? " (series stopped early)" : "");
  for (std::size_t i = 0; i < tally.failing_seeds.size() && i < 50; ++i) {
    std::printf("  faulty: --replay %llu\n",
                static_cast<unsigned long long>(tally.failing_seeds[i]));
  }
}

int RunSeries(Program program, const Options& options) {
  const std::string path = options.binary.empty() ? ProgramPath(program) : options.binary;
  const unsigned threads = options.threads != 0
                               ? options.threads
                               : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  Tally tally;
  std::atomic<std::size_t> next{0};
  const auto start = std::chrono::steady_clock::now();
  const auto worker = [&] {
    for (std::size_t i = next++; i < options.sessions && tally.failing < kStopAfter; i = next++) {
      const Session session = MakeSession(program, SessionSeed(program, options.seed, i));
      const RunResult run = RunSession(session, path, options.limit_ms);
      if (options.against.empty()) {
        Record(session, run, &tally, options.trace);
      } else {
        const RunResult old = RunSession(session, options.against, options.limit_ms);
        Record(session, run, &tally, options.trace, Differences(run, old));
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& thread : pool) thread.join();
  PrintSummary(program, options, tally,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
               threads);
  return tally.failing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::exception&) {
    Usage("a number is expected after each of --sessions, --seed, --threads, --limit-ms, --replay");
  }
  const std::optional<Program> program = ProgramNamed(options.program);
  if (!program) Usage("no such program: \"" + options.program + "\"");
  if (options.binary.empty() && ProgramPath(*program).empty()) {
    Usage(options.program + " is not built here");
  }
  if (options.replay) {
    const Session session = MakeSession(*program, options.replay_seed);
    const std::string path = options.binary.empty() ? ProgramPath(*program) : options.binary;
    const RunResult run = RunSession(session, path, options.limit_ms);
    std::vector<std::string> problems = CheckRun(session, run);
    if (!options.against.empty()) {
      const std::vector<std::string> differences =
          Differences(run, RunSession(session, options.against, options.limit_ms));
      problems.insert(problems.end(), differences.begin(), differences.end());
    }
    PrintSession(session, run, problems);
    return problems.empty() ? 0 : 1;
  }
  return RunSeries(*program, options);
}
