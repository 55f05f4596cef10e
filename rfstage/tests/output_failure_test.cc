// rfstage's output when things go wrong: a write that fails, a lack of memory, a stop signal
// in the middle of a sweep, the progress bar on a terminal, and texts with control characters
// on their way to a terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "rfstage/progress.h"
#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"
#include "rfstage/visible_text.h"
#include "rfstage/writers.h"
#include "tests/support/program_run.h"
#include "tests/support/pty_session.h"

namespace rfstage {
namespace {

using test_support::BrokenPipeSignal;
using test_support::Escaped;
using test_support::OutputTo;
using test_support::PtySession;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;

using testing::Ran;
using testing::RunProcess;
using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve far more address space than a limit
#else
constexpr bool kSanitized = false;
#endif

std::vector<std::string> Command(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return args;
}

// 10^12 points of fast calculations: days of work, written as it is computed.
const std::vector<std::string> kEndless = {
    "mwstage", "--transistor", "11", "--freq", "1e8:4e9:1000000", "--power", "1:10:1000000"};

// Slow points: U0 raised one volt a calculation from 1 mV to some 1.8 MV (about 17 ms a
// point here, more under the sanitizers); `points` of them.
std::vector<std::string> Slow(const std::string& points, const std::string& power = "1e10") {
  return {"mwstage",
          "--transistor",
          "1",
          "--freq",
          "4e9",
          "--power",
          power + ":" + power + ":" + points,
          "--supply",
          "1e-3"};
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A write that fails ends the sweep there, whatever is left of it: status 1 and one line
// that says why. Each of these sweeps would run for days (or minutes) if it went on.
TEST(OutputFailure, AFailedWriteStopsTheSweepAtOnce) {
  const struct {
    OutputTo to;
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {OutputTo::DevFull, With(kEndless, {"--format", "csv"}), "No space left on device"},
      {OutputTo::DevFull, With(kEndless, {"--format", "json"}), "No space left on device"},
      {OutputTo::ClosedPipe, With(kEndless, {"--format", "jsonl"}), "Broken pipe"},
      {OutputTo::PipeClosedAfterSome, With(kEndless, {"--format", "table"}), "Broken pipe"},
      // fewer than 10^4 points: written by the calculating thread itself
      {OutputTo::DevFull, With(Slow("9999"), {"--format", "csv"}), "No space left on device"},
      {OutputTo::PipeClosedAfterSome, With(Slow("9999"), {"--format", "jsonl"}), "Broken pipe"},
  };
  for (const auto& c : cases) {
    RunRequest request = RequestFor(RFSTAGE_BINARY, "");
    request.arguments = c.args;
    request.output = c.to;
    request.broken_pipe = BrokenPipeSignal::Ignored;
    request.limit = 100s;  // far beyond the moment of the failure; far short of the sweep
    const RunResult ran = RunProgram(request);
    const std::string shown = c.args.back() + " " + std::to_string(static_cast<int>(c.to));
    ASSERT_FALSE(ran.timed_out) << shown << ": the sweep went on after the failed write";
    EXPECT_EQ(ran.Ending(), "exit status 1") << shown;
    EXPECT_EQ(ran.err, std::string("rfstage: cannot write the output: ") + c.reason + "\n")
        << shown;
  }
}

TEST(OutputFailure, HelpAndVersionThatCannotBeWrittenAreStatusOne) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"mwstage", "--help"},
                                               {"catalogue", "--help"},
                                               {"--version"}}) {
    RunRequest request = RequestFor(RFSTAGE_BINARY, "");
    request.arguments = args;
    request.output = OutputTo::DevFull;
    const RunResult ran = RunProgram(request);
    EXPECT_EQ(ran.Ending(), "exit status 1") << args.front();
    EXPECT_EQ(ran.err.rfind("rfstage: cannot write the output", 0), 0u) << ran.err;
    EXPECT_EQ(Lines(ran.err), 1) << ran.err;
  }
}

// `args` run with at most `kilobytes` of address space.
Ran Limited(int kilobytes, const std::vector<std::string>& args) {
  std::vector<std::string> shell = {
      "/bin/sh", "-c", "ulimit -v " + std::to_string(kilobytes) + "; exec \"$0\" \"$@\""};
  const std::vector<std::string> command = Command(args);
  shell.insert(shell.end(), command.begin(), command.end());
  return RunProcess(shell);
}

// --sort keeps a key and a place for each row, not the rows: 40,000 rows of some 50 values
// are sorted within 40 MB of address space (holding the rows took 1.4 KB each).
TEST(OutputFailure, SortKeepsKeysNotRows) {
  if (kSanitized) GTEST_SKIP() << "an address space limit does not fit the sanitizers";
  const Ran ran = Limited(40000, {"mwstage", "--transistor", "all", "--freq", "1e8:4e9:2223",
                                  "--power", "10", "--sort", "gain", "--format", "csv"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto records = testing::ReadCsv(ran.out);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u + 18u * 2223u);
  const std::vector<std::string>& header = records->front();
  const auto column = [&header](const char* name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t kp = column("KP");
  const std::size_t valid = column("valid");
  ASSERT_LT(kp, header.size());
  ASSERT_LT(valid, header.size());
  // The valid rows first, then the others; within each, largest first and empty keys last.
  bool invalid_seen = false;
  bool empty_seen = false;
  float last = 0;
  for (std::size_t i = 1; i < records->size(); ++i) {
    const bool row_valid = (*records)[i][valid] == "yes";
    ASSERT_FALSE(row_valid && invalid_seen) << "row " << i << ": a valid row after an invalid one";
    const bool first_of_group = i == 1 || (!row_valid && !invalid_seen);
    if (!row_valid) invalid_seen = true;
    if (first_of_group) empty_seen = false;
    const std::string& cell = (*records)[i][kp];
    if (cell.empty()) {
      empty_seen = true;
      continue;
    }
    ASSERT_FALSE(empty_seen) << "row " << i << ": a value after an empty cell";
    const float value = std::strtof(cell.c_str(), nullptr);
    if (!first_of_group) {
      ASSERT_LE(value, last) << "row " << i;
    }
    last = value;
  }
  EXPECT_TRUE(invalid_seen);
}

// A lack of memory is one line and status 1, not an abort.
TEST(OutputFailure, OutOfMemoryIsOneLine) {
  if (kSanitized) GTEST_SKIP() << "an address space limit does not fit the sanitizers";
  const Ran ran = Limited(40000, With(kEndless, {"--sort", "gain"}));
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.err.rfind("rfstage: out of memory", 0), 0u) << ran.err;
  EXPECT_EQ(Lines(ran.err), 1) << ran.err;
  EXPECT_EQ(ran.out, "");
}

// Runs `argv` on a new terminal with the stop signals as a shell leaves them for a command
// (caught or by default, whatever the test runner inherited) and no core files.
class Session {
 public:
  Session(const std::vector<std::string>& argv, bool stdout_to_pipe) {
    const struct rlimit no_core { 0, 0 };
    setrlimit(RLIMIT_CORE, &no_core);
    struct sigaction plain {
    }, kept[4];
    plain.sa_handler = SIG_DFL;
    for (int i = 0; i < 4; ++i) sigaction(kStops[i], &plain, &kept[i]);
    session_ = std::make_unique<PtySession>(argv, stdout_to_pipe);
    for (int i = 0; i < 4; ++i) sigaction(kStops[i], &kept[i], nullptr);
  }
  PtySession& operator*() { return *session_; }
  PtySession* operator->() { return session_.get(); }
  static constexpr int kStops[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

 private:
  std::unique_ptr<PtySession> session_;
};

// Whether `out` is whole output of `format`: every CSV record with the header's fields and
// the last one ended, a JSON array that parses, JSON lines that each parse, table lines ended.
::testing::AssertionResult Whole(const std::string& format, const std::string& out) {
  if (format == "csv") {
    if (out.size() < 2 || out.substr(out.size() - 2) != "\r\n") {
      return ::testing::AssertionFailure()
             << "CSV not ended by CRLF: " << Escaped(out.substr(0, 80));
    }
    const auto records = testing::ReadCsv(out);
    if (!records) return ::testing::AssertionFailure() << "not CSV";
    for (const auto& record : *records) {
      if (record.size() != records->front().size())
        return ::testing::AssertionFailure() << "a cut row";
    }
    return ::testing::AssertionSuccess() << records->size() - 1 << " rows";
  }
  if (format == "json") {
    if (!nlohmann::json::accept(out)) return ::testing::AssertionFailure() << "not JSON";
    return ::testing::AssertionSuccess() << nlohmann::json::parse(out).size() << " rows";
  }
  if (!out.empty() && out.back() != '\n') return ::testing::AssertionFailure() << "a cut line";
  std::istringstream lines(out);
  int rows = 0;
  for (std::string line; std::getline(lines, line); ++rows) {
    if (format == "jsonl" && !nlohmann::json::accept(line)) {
      return ::testing::AssertionFailure() << "a line that is not JSON";
    }
  }
  return ::testing::AssertionSuccess() << rows << " lines";
}

// A stop signal mid-sweep: the rows up to a row's end, the JSON array closed, the bar
// cleared, and the program ends by the same signal. 20,000 points go through the threads
// that write batches; 2,000 are written by the calculating thread; with --sort nothing was
// written yet, and the output is that of no rows.
TEST(OutputFailure, AStopSignalEndsTheOutputWhole) {
  const struct {
    int signal;
    const char* format;
    const char* points;
    bool sorted;
  } cases[] = {
      {SIGINT, "csv", "2000", false},     {SIGTERM, "json", "2000", false},
      {SIGHUP, "jsonl", "2000", false},   {SIGQUIT, "table", "2000", false},
      {SIGTERM, "csv", "20000", false},   {SIGINT, "json", "20000", false},
      {SIGQUIT, "jsonl", "20000", false}, {SIGHUP, "table", "20000", false},
      {SIGINT, "json", "2000", true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = With(Slow(c.points, "1e9"), {"--format", c.format});
    if (c.sorted) args = With(args, {"--sort", "gain"});
    const std::string shown = std::string(strsignal(c.signal)) + " " + c.format + " " + c.points;
    Session session(Command(args), true);
    ASSERT_TRUE(session->Started());
    ASSERT_TRUE(session->ReadUntil(" points", 60'000)) << shown << ": no progress bar";
    session->Pause(200);
    session->Signal(c.signal);
    const int status = session->Wait(60'000);
    ASSERT_TRUE(WIFSIGNALED(status)) << shown << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal) << shown;
    const std::string& out = session->Piped();
    EXPECT_TRUE(Whole(c.format, out)) << shown;
    if (c.sorted) {
      EXPECT_EQ(out, "[]\n") << shown;
    } else {
      EXPECT_GT(out.size(), 1000u) << shown << ": the rows computed were lost";
    }
    const std::string& screen = session->Screen();
    EXPECT_EQ(screen.rfind("\r\033[K"), screen.size() - 4) << shown << ": the bar was left";
  }
}

// Signals ignored when rfstage starts (nohup, a shell's trap '') stay ignored.
TEST(OutputFailure, IgnoredStopSignalsStayIgnored) {
  const std::vector<std::string> command = Command(Slow("150"));
  std::vector<std::string> argv = {"/bin/sh", "-c",
                                   "trap '' INT TERM HUP QUIT; exec \"$0\" \"$@\""};
  argv.insert(argv.end(), command.begin(), command.end());
  Session session(argv, true);
  ASSERT_TRUE(session->Started());
  session->Pause(300);
  for (const int signal : Session::kStops) session->Signal(signal);
  const int status = session->Wait(60'000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Lines(session->Piped()), 151);
}

// The rows of a table written to the terminal the bar is on: the bar is cleared before each
// of them, so that no row starts after the bar's text.
TEST(OutputFailure, TheBarIsClearedBeforeEveryRowOnItsTerminal) {
  Session session(Command(With(Slow("3000", "1e9"), {"--format", "table"})), false);
  ASSERT_TRUE(session->Started());
  ASSERT_TRUE(session->ReadUntil(" points", 60'000)) << "no progress bar";
  // Rows come as fast as the machine allows (slowly under the sanitizers or a loaded
  // machine): wait for enough of them rather than for a fixed time.
  session->Pause(1000);
  for (int waited = 0; Lines(session->Screen()) <= 50 && waited < 60'000; waited += 200) {
    session->Pause(200);
  }
  session->Signal(SIGINT);
  session->Wait(60'000);
  const std::string& screen = session->Screen();
  int bars = 0;
  for (std::size_t at = screen.find("\r["); at != std::string::npos;
       at = screen.find("\r[", at + 1), ++bars) {
    const std::size_t cleared = screen.find("\r\033[K", at + 1);
    const std::size_t line_end = screen.find('\n', at);
    ASSERT_NE(cleared, std::string::npos) << "a bar never cleared";
    ASSERT_LT(cleared, line_end) << "a row after the bar:\n" << Escaped(screen.substr(at, 200));
  }
  EXPECT_GT(bars, 0);
  EXPECT_GT(Lines(screen), 50) << "the rows";
}

// The bar of a sweep of slow points comes after about a second, whatever the number of points
// done, and says the share done, the points done of all and the time left.
TEST(OutputFailure, TheBarOfSlowPointsComesSoonWithShareAndTimeLeft) {
  Session session(Command(Slow("600")), true);
  ASSERT_TRUE(session->Started());
  ASSERT_TRUE(session->ReadUntil(" left", 60'000)) << Escaped(session->Screen());
  session->Signal(SIGINT);
  session->Wait(60'000);
  std::smatch bar;
  const std::string screen = session->Screen();
  ASSERT_TRUE(std::regex_search(
      screen, bar, std::regex("\r\\[[# ]+\\] +([0-9]+)% ([0-9]+)/([0-9]+) points, [0-9].* left")))
      << Escaped(screen);
  const int percent = std::stoi(bar[1]);
  const int done = std::stoi(bar[2]);
  EXPECT_EQ(bar[3], "600");
  EXPECT_LT(done, 600);
  EXPECT_EQ(percent, done * 100 / 600);
}

TEST(OutputFailure, TheBarsText) {
  using std::chrono::seconds;
  EXPECT_EQ(ProgressLine(1683456, 3600000, "points", seconds(10)),
            "[#########           ]  46% 1683456/3600000 points, 11 s left");
  EXPECT_EQ(ProgressLine(0, 400, "points", seconds(1)), "[                    ]   0% 0/400 points");
  EXPECT_EQ(ProgressLine(400, 400, "rows", seconds(3)),
            "[####################] 100% 400/400 rows, 0 s left");
  EXPECT_EQ(ProgressLine(1, 2000, "points", seconds(3)).substr(23),
            "  0% 1/2000 points, 1 h 39 min left");
  // A grid of 10^12 points that would take weeks says so, within 79 columns.
  const std::string grid = ProgressLine(2'000'000, 1'000'000'000'000, "points", seconds(2));
  EXPECT_NE(grid.find("   0% 2000000/1000000000000 points, 11 d 13 h left"), std::string::npos)
      << grid;
  EXPECT_LE(grid.size(), 79u);
  EXPECT_EQ(grid.front(), '[');
}

// What a terminal is shown of a text: its control characters escaped, UTF-8 letters kept.
TEST(OutputFailure, VisibleText) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"2Т934Б", "2Т934Б"},
      {"a\x1b[31mred", "a\\x1b[31mred"},
      {"two\nlines\r", "two\\nlines\\r"},
      {"tab\there", "tab\\there"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\u009b31m"},
      {"nbsp \xc2\xa0", "nbsp \xc2\xa0"},
      {"stray \x80 cut \xd0", "stray \\x80 cut \\xd0"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << Escaped(c.text);
  EXPECT_EQ(VisibleText(std::string("a\0b", 3)), "a\\x00b");
}

// Writes rows through a writer into a string.
std::string Written(Format format, const std::vector<Column>& columns,
                    const std::vector<Row>& rows) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  auto writer = MakeWriter(format, columns, out);
  for (const Row& row : rows) writer->Write(row);
  writer->Finish();
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// No control character of a text reaches the terminal through the table; CSV keeps the
// text as it is (RFC 4180 quotes it).
TEST(OutputFailure, TheTableShowsControlCharactersEscaped) {
  const std::vector<Column> columns = {{"name", ColumnKind::kText, {}},
                                       {"KP", ColumnKind::kNumber, {}}};
  const std::string hostile =
      "\x1b]0;title\x07X\nY\rZ\tW\x7f\xc2\x9b"
      "2J";
  const std::vector<Row> rows = {{hostile, 1.5f}, {std::string("11-2Т934Б"), 2.0f}};
  const std::string table = Written(Format::kTable, columns, rows);
  EXPECT_EQ(Lines(table), 3) << Escaped(table);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto c = static_cast<unsigned char>(table[i]);
    EXPECT_TRUE((c >= 0x20 && c != 0x7F) || c == '\n') << "byte " << i << ": " << Escaped(table);
    if (c == 0xC2 && i + 1 < table.size()) {
      EXPECT_GE(static_cast<unsigned char>(table[i + 1]), 0xA0) << Escaped(table);
    }
  }
  EXPECT_NE(table.find("\\x1b]0;title\\x07X\\nY\\rZ\\tW\\x7f\\u009b2J"), std::string::npos)
      << table;
  EXPECT_NE(table.find("11-2Т934Б"), std::string::npos) << table;
  const auto csv = testing::ReadCsv(Written(Format::kCsv, columns, rows));
  ASSERT_TRUE(csv.has_value());
  EXPECT_EQ((*csv)[1][0], hostile);
}

// A typed value quoted in an error line, or a file's name in one, is escaped the same way:
// the line stays one line and sends no control character to the terminal.
TEST(OutputFailure, ErrorLinesShowControlCharactersEscaped) {
  const struct {
    std::vector<std::string> args;
    const char* expected;  // the line, or its start
  } cases[] = {
      {{"mwstage", "--transistor", "11", "--freq", "1\x1b[31m", "--power", "10"},
       "rfstage: --freq: \"1\\x1b[31m\" is not a number\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "1\n2"},
       "rfstage: --power: \"1\\n2\" is not a number\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power",
        "\xc2\x9b"
        "2J\x7f"},
       "rfstage: --power: \"\\u009b2J\\x7f\" is not a number\n"},
      {{"mwstage", "--parts", "/nonexistent/a\r\x1b[2Kb.toml", "--transistor", "1", "--freq", "4e8",
        "--power", "1"},
       "rfstage: --parts: "},
      {{"mwmult", "--file", "/nonexistent/\nINPUTP.PAR"}, "rfstage: --file: "},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format",
        "\x1b[31mtable"},
       "rfstage: "},
  };
  for (const auto& c : cases) {
    const Ran ran = RunProcess(Command(c.args));
    const std::string shown = Escaped(ran.err);
    EXPECT_NE(ran.status, 0) << shown;
    EXPECT_EQ(ran.err.rfind(c.expected, 0), 0u) << shown;
    EXPECT_EQ(Lines(ran.err), 1) << shown;
    for (std::size_t i = 0; i + 1 < ran.err.size(); ++i) {
      const auto b = static_cast<unsigned char>(ran.err[i]);
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "byte " << i << ": " << shown;
      if (b == 0xC2) {
        EXPECT_GE(static_cast<unsigned char>(ran.err[i + 1]), 0xA0) << shown;
      }
    }
  }
}

}  // namespace
}  // namespace rfstage
