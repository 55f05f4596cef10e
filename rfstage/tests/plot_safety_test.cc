// rfstage's plots against hostile text and awkward outputs: names that gnuplot could take for
// commands, plot files that are not regular files, writes that fail, concurrent writers, a
// gnuplot that fails or cannot be run. rfstage runs as a process; the script it hands gnuplot
// is also run through the installed gnuplot directly.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef RFSTAGE_HAVE_EXPAT
#include <expat.h>
#endif

#include "rfstage/gnuplot_text.h"
#include "rfstage/plot.h"
#include "rfstage/tests/run_process.h"
#include "tests/support/program_run.h"

namespace rfstage {
namespace {

using test_support::Escaped;
using test_support::OutputTo;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;

using testing::Ran;
using testing::RunProcess;
using testing::TempDir;

// A sweep of five points that plots the gain.
const std::vector<std::string> kSweep = {"mwstage", "--transistor", "11",     "--freq", "1e8:1e9:5",
                                         "--power", "10",           "--plot", "gain"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// rfstage with these arguments, in `directory` (empty: the current one).
Ran Tool(std::vector<std::string> args, const std::string& directory = "",
         const std::vector<std::string>& environment = {}) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args, "", directory, environment);
}

// rfstage with these arguments under `sh -c script`, where "$@" is the command.
Ran Shell(const std::string& script, std::vector<std::string> args,
          const std::string& directory = "") {
  args.insert(args.begin(), {"/bin/sh", "-c", script, "sh", RFSTAGE_BINARY});
  return RunProcess(args, "", directory);
}

// The names in a directory, sorted.
std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool HaveGnuplot() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/gnuplot";
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

#define REQUIRE_GNUPLOT() \
  if (!HaveGnuplot()) GTEST_SKIP() << "gnuplot is not installed"

// Whether `text` is one whole SVG document: XML that parses (with expat), else a document
// with one XML declaration that ends with its closing tag.
bool WholeSvg(const std::string& text) {
  if (text.rfind("<?xml", 0) != 0) return false;
#ifdef RFSTAGE_HAVE_EXPAT
  XML_Parser parser = XML_ParserCreate(nullptr);
  const bool parsed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return parsed;
#else
  const std::size_t end = text.rfind("</svg>");
  return text.find("<?xml", 1) == std::string::npos && end != std::string::npos &&
         text.find_first_not_of(" \n", end + 6) == std::string::npos;
#endif
}

// Whether `bytes` start as a plot of the kind its suffix names.
bool LooksLike(const std::string& suffix, const std::string& bytes) {
  if (suffix == ".svg") return WholeSvg(bytes);
  if (suffix == ".png") return bytes.rfind("\x89PNG", 0) == 0;
  return bytes.rfind("%PDF", 0) == 0;
}

// Texts that gnuplot would run if they reached its script outside a single-quoted string
// (each tries to create the file PWNED).
const std::vector<std::string> kHostile = {
    "|touch PWNED #",
    "' ; system('touch PWNED') ; '",
    "\" ; system(\"touch PWNED\") ; \"",
    "`touch PWNED`",
    "$(touch PWNED)",
    "system(\"touch PWNED\")",
    "x; touch PWNED; x",
    "x' . system(\"touch PWNED\") . '",
    "@PWNED",
    "a\\",
};

TEST(PlotSafety, HostileOutputNamesAreWrittenAsTheyAre) {
  REQUIRE_GNUPLOT();
  for (const std::string suffix : {".svg", ".png", ".pdf"}) {
    for (const std::string& hostile : kHostile) {
      TempDir dir;
      const std::string name = hostile + suffix;
      const Ran ran = Tool(With(kSweep, {"--output", name}), dir.path());
      EXPECT_EQ(ran.status, 0) << name << ": " << ran.err;
      EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{name});
      EXPECT_TRUE(LooksLike(suffix, dir.Read(name))) << name;
      EXPECT_EQ(ran.out, "") << name;
    }
  }
}

TEST(PlotSafety, AnOutputNameWithALineEndIsRefused) {
  for (const std::string name :
       {"a\nb.svg", "a\rb.svg", "plot.svg\n", "x\nset output '|touch PWNED'\n#.svg"}) {
    TempDir dir;
    const Ran ran = Tool(With(kSweep, {"--output", name}), dir.path());
    EXPECT_EQ(ran.status, 2) << Escaped(name);
    EXPECT_EQ(ran.err.rfind("rfstage: --output: ", 0), 0u) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(Listing(dir.path()).empty()) << Escaped(name);
  }
}

// The part's name appears in the rows, never in gnuplot's script.
TEST(PlotSafety, HostilePartNamesArePlottedHarmlessly) {
  REQUIRE_GNUPLOT();
  const std::vector<std::string> names = {"KT'x", "KT`touch PWNED`", "KT$(touch PWNED)",
                                          "KT;system(\"touch PWNED\")|x", "KT@PWNED"};
  for (const std::string& name : names) {
    TempDir dir;
    std::string quoted;
    for (char c : name) quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    dir.Write("parts.toml",
              "[[mwstage]]\nname = \"" + quoted +
                  "\"\nF1_Hz = 1e9\nR1_Ohm = 3\nR2_Ohm = 3\nR3_Ohm = 0.1\n"
                  "C1_F = 12e-12\nC2_F = 4e-12\nC3_F = 110e-12\nL1_H = 1.2e-9\nL2_H = 3.1e-9\n"
                  "L3_H = 2.5e-9\nH = 80\nT_C = 160\nU1_V = 60\nU2_V = 4\nP2_W = 14\nS1_S = 0.3\n"
                  "F2_Hz = 4e8\nK1 = 5.5\nP3_W = 12\nU0_V = 28\nscheme = 2\n");
    const Ran ran = Tool(
        {"mwstage", "--parts", "parts.toml", "--transistor", name, "--freq", "1e8:1e9:5", "--power",
         "10", "--plot", "gain,efficiency", "--output", "plot.svg", "--format", "csv"},
        dir.path());
    EXPECT_EQ(ran.status, 0) << name << ": " << ran.err;
    EXPECT_NE(ran.out.find("KT"), std::string::npos) << ran.out;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"parts.toml", "plot.svg"})) << name;
    EXPECT_TRUE(WholeSvg(dir.Read("plot.svg"))) << name;
  }
}

// Labels and titles reach gnuplot only as single-quoted strings: nothing in them is run or
// expanded, and no control character or malformed UTF-8 reaches the drawing.
TEST(PlotSafety, HostileLabelsAreTextToTheInstalledGnuplot) {
  REQUIRE_GNUPLOT();
  PlotRequest request;
  request.x.name = "F'\n!touch PWNED\n'";
  for (const std::string& hostile : kHostile) request.curves.push_back({hostile});
  request.curves.push_back({std::string("tab\tesc\x1b[31m nul") + '\0' + "del\x7f c1\xc2\x85"});
  request.curves.push_back({"bad \xff\xfe utf-8 \xd0"});
  request.curves.push_back({"Ку́рс «КП» ok"});
  request.title = kHostile[1] + " `touch PWNED`";
  PlotData data(request.curves.size());
  for (int x = 1; x <= 3; ++x) {
    PlotPoint point{static_cast<float>(x), 0.0f, "", {}, x == 3, {kHostile[x + 3]}};
    for (std::size_t i = 0; i < request.curves.size(); ++i) {
      point.values.push_back(static_cast<float>(x + i));
    }
    data.Add(point);
  }
  const std::string script = ScriptHead(request, "svg") + ScriptTail(request, data);
  TempDir dir;
  const Ran ran = RunProcess({"/bin/sh", "-c", "exec gnuplot"}, script, dir.path());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_TRUE(Listing(dir.path()).empty());
  EXPECT_TRUE(WholeSvg(ran.out)) << ran.out.substr(0, 400);
  for (const char* shown : {"`touch PWNED`", "$(touch PWNED)", "@PWNED", "Ку́рс «КП» ok", "a\\"}) {
    EXPECT_NE(ran.out.find(shown), std::string::npos) << shown;
  }
  for (const unsigned char c : ran.out) {
    EXPECT_FALSE((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) << static_cast<int>(c);
  }
}

TEST(PlotSafety, GnuplotStringsAreQuotedWithControlsReplaced) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "''"},
      {"KP", "'KP'"},
      {"a'b", R"('a'."'".'b')"},
      {"''", R"("'"."'")"},
      {"'x'", R"("'".'x'."'")"},
      {"a\nb\rc\td", "'a b c d'"},
      {std::string("nul") + '\0' + "x\x1b\x7f", "'nul x  '"},
      {"c1\xc2\x85\xc2\x9f.", "'c1  .'"},
      {"\xff\xd0",
       "'?"
       "?'"},
      {"`ls` @m $(x) \\", "'`ls` @m $(x) \\'"},
      {"Гц µ", "'Гц µ'"},
  };
  for (const auto& c : cases) EXPECT_EQ(GnuplotString(c.text), c.quoted) << Escaped(c.text);
}

TEST(PlotSafety, AnOutputThatIsNotARegularFileIsRefusedBeforeTheSweep) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo.svg").c_str(), 0666), 0);
  ASSERT_EQ(mkdir(dir.File("folder.svg").c_str(), 0777), 0);
  ASSERT_EQ(symlink("/dev/null", dir.File("device.svg").c_str()), 0);
  ASSERT_EQ(symlink("/dev/full", dir.File("full.svg").c_str()), 0);
  const int unix_socket = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = dir.File("socket.svg");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(bind(unix_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::vector<std::string> before = Listing(dir.path());
  for (const char* name : {"fifo.svg", "folder.svg", "device.svg", "full.svg", "socket.svg"}) {
    RunRequest request = RequestFor(RFSTAGE_BINARY, dir.path());
    request.arguments = With(kSweep, {"--output", name});
    request.limit = std::chrono::milliseconds(30'000);  // a FIFO must not hang the run
    const RunResult ran = RunProgram(request);
    EXPECT_FALSE(ran.timed_out) << name;
    EXPECT_EQ(ran.status, 1) << name << ": " << ran.err;
    EXPECT_EQ(ran.err.rfind(std::string("rfstage: --output: ") + name + ": ", 0), 0u) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(ran.out, "");
  }
  close(unix_socket);
  EXPECT_EQ(Listing(dir.path()), before);
  struct stat info {};
  EXPECT_EQ(lstat(dir.File("full.svg").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(PlotSafety, ATerminalPlotThatCannotBeWrittenIsStatusOne) {
  REQUIRE_GNUPLOT();
  RunRequest full = RequestFor(RFSTAGE_BINARY, "");
  full.arguments = kSweep;
  full.output = OutputTo::DevFull;
  const RunResult into_full = RunProgram(full);
  EXPECT_EQ(into_full.status, 1) << into_full.err;
  EXPECT_EQ(std::count(into_full.err.begin(), into_full.err.end(), '\n'), 1) << into_full.err;
  const Ran closed = Shell("exec \"$@\" >&-", kSweep);
  EXPECT_EQ(closed.status, 1) << closed.err;
  EXPECT_EQ(std::count(closed.err.begin(), closed.err.end(), '\n'), 1) << closed.err;
  // With the rows asked for too, they and the plot go out one after the other.
  const Ran both = Tool(With(kSweep, {"--format", "csv"}));
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out.rfind("number,", 0), 0u) << both.out.substr(0, 200);
  EXPECT_NE(both.out.find("KP"), std::string::npos);
}

TEST(PlotSafety, APlotWorksWithStandardInputClosed) {
  REQUIRE_GNUPLOT();
  TempDir dir;
  const Ran ran = Shell("exec \"$@\" <&-", With(kSweep, {"--output", "plot.svg"}), dir.path());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(WholeSvg(dir.Read("plot.svg")));
  const Ran terminal = Shell("exec \"$@\" <&-", kSweep, dir.path());
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  EXPECT_NE(terminal.out.find("KP"), std::string::npos) << terminal.out;
}

// A gnuplot that fails, writes nothing or stops in the middle leaves the plot file as it was
// and no file of its own.
TEST(PlotSafety, AFailedPlotLeavesTheFileAsItWas) {
  TempDir programs;
  const std::vector<std::string> fakes = {
      programs.Write("nothing", "#!/bin/sh\ncat >/dev/null\nexit 0\n"),
      programs.Write("failing",
                     "#!/bin/sh\ncat >/dev/null\necho '<?xml version=\"1.0\"?>'\nexit 1\n"),
      programs.Write("cut",
                     "#!/bin/sh\ncat >/dev/null\nprintf '<?xml version=\"1.0\"?>\\n<svg>\\n'\n"),
      programs.Write("killed", "#!/bin/sh\ncat >/dev/null\necho '<?xml'\nkill -9 $$\n"),
  };
  for (const std::string& fake : fakes) {
    ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
    TempDir dir;
    dir.Write("plot.svg", "the plot of yesterday\n");
    const Ran ran =
        Tool(With(kSweep, {"--output", "plot.svg"}), dir.path(), {"RFSTAGE_GNUPLOT=" + fake});
    EXPECT_EQ(ran.status, 1) << fake << ": " << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"plot.svg"}) << fake;
    EXPECT_EQ(dir.Read("plot.svg"), "the plot of yesterday\n") << fake;
  }
}

// A plot replaces the file whole; through a link it replaces the file the link names, and
// a new file has the mode that the umask leaves of 0666.
TEST(PlotSafety, APlotReplacesTheFileOrTheOneItsLinkNames) {
  REQUIRE_GNUPLOT();
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("real").c_str(), 0777), 0);
  dir.Write("real/plot.svg", "old");
  ASSERT_EQ(symlink("real/plot.svg", dir.File("link.svg").c_str()), 0);
  const Ran ran =
      Shell("umask 027; exec \"$@\"", With(kSweep, {"--output", "link.svg"}), dir.path());
  ASSERT_EQ(ran.status, 0) << ran.err;
  struct stat info {};
  ASSERT_EQ(lstat(dir.File("link.svg").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_TRUE(WholeSvg(dir.Read("real/plot.svg")));
  EXPECT_EQ(Listing(dir.File("real")), std::vector<std::string>{"plot.svg"});
  const Ran fresh =
      Shell("umask 027; exec \"$@\"", With(kSweep, {"--output", "new.svg"}), dir.path());
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  ASSERT_EQ(stat(dir.File("new.svg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Several plots at once into one file, each of its own number of points: the last to
// finish wins, and the file is always one whole plot.
TEST(PlotSafety, ConcurrentPlotsIntoOneFileLeaveOneWholePlot) {
  REQUIRE_GNUPLOT();
  TempDir dir;
  const std::string script =
      "i=0; pids=''; while [ $i -lt 8 ]; do \"$@\" --angle 1:180:$((50 + 61 * i)) & "
      "pids=\"$pids $!\"; i=$((i+1)); done; s=0; for p in $pids; do wait $p || s=1; done; exit $s";
  for (int round = 0; round < 5; ++round) {
    const Ran ran =
        Shell(script, {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--plot",
                       "efficiency,gain,P0", "--output", dir.File("plot.svg")});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(WholeSvg(dir.Read("plot.svg"))) << "round " << round;
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"plot.svg"});
  }
}

TEST(PlotSafety, ALogarithmicPlotNeedsPositiveEnds) {
  const std::vector<std::vector<std::string>> commands = {
      {"mwstage", "--transistor", "11", "--freq=-1e8:-1e9:5:log", "--power", "10", "--plot", "gain",
       "--output", "x.svg"},
      {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--angle=-60:-120:5:log",
       "--plot", "efficiency"},
  };
  const std::vector<std::string> options = {"--freq", "--angle"};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    TempDir dir;
    const Ran ran = Tool(commands[i], dir.path());
    EXPECT_EQ(ran.status, 2) << ran.err;
    EXPECT_EQ(ran.err.rfind("rfstage: " + options[i] + ": ", 0), 0u) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(Listing(dir.path()).empty());
  }
  // Without a plot the range is a sweep like any other.
  const Ran rows =
      Tool({"mwstage", "--transistor", "11", "--freq=-1e8:-1e9:5:log", "--power", "10"});
  EXPECT_EQ(rows.status, 0) << rows.err;
  EXPECT_EQ(std::count(rows.out.begin(), rows.out.end(), '\n'), 6) << rows.out;
}

TEST(PlotSafety, AGnuplotOfTheEnvironmentThatCannotRunIsNamed) {
  TempDir dir;
  dir.Write("not-executable", "#!/bin/sh\nexit 0\n");
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0777), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.File("missing"), std::strerror(ENOENT)},
      {dir.File("not-executable"), std::strerror(EACCES)},
      {dir.File("folder"), std::strerror(EISDIR)},
  };
  for (const auto& c : cases) {
    const Ran ran = Tool(kSweep, "", {"RFSTAGE_GNUPLOT=" + c.path});
    EXPECT_EQ(ran.status, 1) << c.path;
    EXPECT_EQ(ran.err.rfind(
                  "rfstage: --plot: RFSTAGE_GNUPLOT=" + c.path + " cannot be run: " + c.reason, 0),
              0u)
        << ran.err;
    EXPECT_EQ(ran.err.find("not installed"), std::string::npos) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }
  // Not set (or empty), and no gnuplot in PATH: gnuplot is not installed.
  const Ran none = Tool(kSweep, "", {"RFSTAGE_GNUPLOT=", "PATH=" + dir.path()});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("not installed"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("gnuplot-nox"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace rfstage
