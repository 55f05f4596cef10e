// rfstage run as a process: golden outputs, the errors and their statuses, the plots.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#ifdef RFSTAGE_HAVE_EXPAT
#include <expat.h>
#endif

#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;

// The entries of the environment are written NAME=value, as the test without gnuplot passes them.
Ran Tool(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args, "", "", environment);
}

// Read as binary so that line ends are compared as they stand. A file that cannot be opened reads
// as empty text, which then differs from any real output.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

const std::string kDoubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";

// The golden outputs. RFSTAGE_UPDATE_GOLDEN=1 writes them anew (then read them over).
TEST(Command, GoldenOutputs) {
  // The search case gives no --format; its output is still compared with a CSV file, so the format
  // chosen for a run that is not told one is covered too.
  const struct {
    const char* file;
    std::vector<std::string> args;
  } cases[] = {
      {"mwstage-11.table",
       {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "table"}},
      {"mwstage-all-by-gain.csv",
       {"mwstage", "--transistor", "all", "--freq", "4e8", "--power", "10", "--sort", "gain",
        "--format", "csv"}},
      {"mwstage-search.csv", {"mwstage", "--search", "--freq", "4e8", "--power", "3,10"}},
      {"hfstage-angles.csv",
       {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--angle", "60:120:3",
        "--format", "csv"}},
      {"mwmult-doubler.json",
       {"mwmult", "--file", kDoubler, "--set", "PN=1,4,10", "--format", "json"}},
      {"catalogue-hfstage.csv", {"catalogue", "hfstage", "--format", "csv"}},
  };
  // Being set is enough: the value is not looked at, so RFSTAGE_UPDATE_GOLDEN=0 also rewrites the
  // files.
  const bool update = std::getenv("RFSTAGE_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : cases) {
    const Ran ran = Tool(c.args);
    // Comes before the writing, so a failed run cannot replace a golden file with its partial or
    // empty output.
    ASSERT_EQ(ran.status, 0) << c.file << ": " << ran.err;
    const std::string path = std::string(RFSTAGE_GOLDEN_DIR) + "/" + c.file;
    // The stream is a temporary, closed at the end of this statement. The file is therefore
    // complete when the next line reads it back, and an updating run passes.
    if (update) std::ofstream(path, std::ios::binary) << ran.out;
    EXPECT_EQ(ran.out, ReadFile(path)) << c.file;
  }
}

TEST(Command, CsvAndJsonOfASweepReadBack) {
  const Ran csv = Tool({"mwstage", "--transistor", "11", "--freq", "1e8:1e9:19", "--power", "10"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto records = testing::ReadCsv(csv.out);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 20u);  // the header and 19 points
  const std::vector<std::string>& header = records->front();
  const auto column = [&](const std::string& name) {
    // A name that is absent gives the header's width, so the names asked for below have to be
    // columns of the command.
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  // Both ends belong to the range: 19 points make 18 steps of (1e9 - 1e8) / 18 = 5e7, so the
  // second point is 1.5e8 and the nineteenth is 1e9.
  EXPECT_EQ((*records)[1][column("F_Hz")], "1e+08");
  EXPECT_EQ((*records)[2][column("F_Hz")], "1.5e+08");
  EXPECT_EQ((*records)[19][column("F_Hz")], "1e+09");
  // A quoted or empty cell must not change the number of fields, or the columns found by name
  // would shift.
  for (std::size_t i = 1; i < records->size(); ++i) EXPECT_EQ((*records)[i].size(), header.size());

  // The grid: the option given last varies fastest.
  const Ran grid = Tool({"hfstage", "--transistor", "1", "--angle", "80,90", "--freq", "3e7",
                         "--power", "40,50", "--format", "jsonl"});
  ASSERT_EQ(grid.status, 0) << grid.err;
  // Kept in the order of the lines, since the order of the points is what is tested.
  std::vector<std::pair<float, float>> seen;
  std::istringstream lines(grid.out);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json row = nlohmann::json::parse(line);
    seen.emplace_back(row["T_deg"].get<float>(), row["P1_W"].get<float>());
  }
  // The angle is given before the power here, so both powers are run at 80 degrees before the
  // angle moves to 90. A fixed nesting of the axes would fail with one of the two orders.
  const std::vector<std::pair<float, float>> expected = {{80, 40}, {80, 50}, {90, 40}, {90, 50}};
  EXPECT_EQ(seen, expected);
}

// A long sweep is rendered and written on other threads; its output is the same, byte for
// byte, as when every row is written by the calculating thread (as --sort does, here in an
// order the rows already have).
TEST(Command, ALongSweepWritesWhatOneThreadWrites) {
  // clang-format off
  const std::vector<std::vector<std::string>> commands = {
      {"mwstage", "--transistor", "11,17", "--freq", "1e8:4e9:6000", "--power", "2", "--format",
       "csv"},
      {"mwstage", "--search", "--freq", "1e8:4e9:12000", "--power", "10", "--format", "json"},
      {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--angle", "1:180:12000",
       "--format", "jsonl"},
      {"mwmult", "--file", kDoubler, "--set", "PN=0.5:12:12000", "--format", "table"},
  };
  // clang-format on
  const std::vector<std::string> orders = {"number", "-F_Hz", "-T_deg", "-PN_W"};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Ran threaded = Tool(commands[i]);
    std::vector<std::string> sorted = commands[i];
    // The leading minus sorts from the smallest value up, as the ranges already run; the first
    // entry lacks it and receives it here. Thousands of rows share each transistor number, so the
    // sort must also keep equal rows in their order.
    sorted.insert(sorted.end(), {"--sort", orders[i] == "number" ? "-number" : orders[i]});
    const Ran plain = Tool(sorted);
    ASSERT_EQ(threaded.status, 0) << threaded.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Guards the point of the test: a short output might not reach the threaded path at all.
    EXPECT_GT(threaded.out.size(), 100'000u);
    // Compared inside EXPECT_TRUE, so a difference is reported by the command's name and not by
    // printing two outputs of more than 100,000 bytes.
    EXPECT_TRUE(threaded.out == plain.out) << commands[i][0] << " differs";
  }
}

TEST(Command, EveryPointIsAFreshRun) {
  // Record 15 at 4 GHz raises U0 from 12.6 to 18.6; the next point starts again from 12.6,
  // and each common-emitter point uses the run's starting PI.
  const Ran ran = Tool(
      {"mwstage", "--transistor", "15,15", "--freq", "4e9", "--power", "2", "--format", "jsonl"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  std::istringstream lines(ran.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  // The same record is run twice at the same point, so any value carried over from the first run,
  // such as the raised U0, would show as a difference.
  EXPECT_EQ(first, second);
  const nlohmann::json row = nlohmann::json::parse(first);
  // Read as a float because 12.6 as a double is not equal to 12.6f. The starting value and the
  // raised one stand in separate columns, so the first is not overwritten by the second.
  EXPECT_EQ(row["U0_V"].get<float>(), 12.6f);
  EXPECT_EQ(row["U0_used_V"].get<float>(), 18.6f);
  EXPECT_EQ(row["U0_raised"], true);
}

TEST(Command, AFaultIsARowAndTheRunGoesOn) {
  const Ran ran = Tool(
      {"mwstage", "--transistor", "17", "--freq", "3e9,1e9", "--power", "2", "--format", "jsonl"});
  // The status is 0 although one point failed: the fault is reported in its row, not by the exit
  // status.
  ASSERT_EQ(ran.status, 0) << ran.err;
  std::istringstream lines(ran.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  // The failing frequency is given first on purpose of the check after it: the good point at 1e9
  // has to be calculated after a fault, not before one.
  const nlohmann::json fault = nlohmann::json::parse(first);
  EXPECT_EQ(fault["error"], 11);
  EXPECT_FALSE(fault["step"].get<std::string>().empty());
  // Results that were not reached are null, so they cannot be read as zeros.
  EXPECT_TRUE(fault["KP"].is_null());
  const nlohmann::json next = nlohmann::json::parse(second);
  EXPECT_TRUE(next["error"].is_null());
  EXPECT_TRUE(next["KP"].is_number());
}

TEST(Command, UsageErrorsAreOneLineStatusTwoAndNoRows) {
  // The limits show in the values: a range needs a count, of at least 1, and 10000001 points are
  // too many; 1e39 is beyond the largest single, about 3.4e38; N takes no fraction. The last case
  // has no arguments at all, not even a subcommand.
  const struct {
    std::vector<std::string> args;
    const char* start;  // how the error line starts
  } cases[] = {
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--colour", "red"},
       "rfstage: "},
      {{"mwstage", "--transistor", "11", "--freq", "1:2:0", "--power", "10"}, "rfstage: --freq: "},
      {{"mwstage", "--transistor", "11", "--freq", "1:2:10000001", "--power", "10"},
       "rfstage: --freq: "},
      {{"mwstage", "--transistor", "11", "--freq", "1:2", "--power", "10"}, "rfstage: --freq: "},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "1e39"}, "rfstage: --power: "},
      {{"mwstage", "--transistor", "19", "--freq", "4e8", "--power", "10"},
       "rfstage: --transistor: "},
      {{"mwstage", "--transistor", "2Т999А", "--freq", "4e8", "--power", "10"},
       "rfstage: --transistor: "},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--sort", "colour"},
       "rfstage: --sort: "},
      {{"mwstage", "--transistor", "11", "--freq", "1e8:1e9:3", "--power", "10", "--plot",
        "KP,nothing"},
       "rfstage: --plot: "},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--plot", "KP"},
       "rfstage: --plot: "},
      {{"mwstage", "--transistor", "11", "--freq", "1e8:1e9:3", "--power", "1,2", "--supply",
        "20,28", "--plot", "KP"},
       "rfstage: --plot: "},
      {{"mwstage", "--transistor", "11", "--freq", "1e8:1e9:3", "--power", "1", "--plot", "KP",
        "--output", "a.gif"},
       "rfstage: --output: "},
      {{"mwstage", "--freq", "4e8", "--power", "10"}, "rfstage: --transistor: "},
      {{"mwstage", "--search", "--transistor", "11", "--freq", "4e8", "--power", "10"},
       "rfstage: --transistor: "},
      {{"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50"}, "rfstage: --angle: "},
      {{"mwmult", "--set", "XX=1"}, "rfstage: --set: "},
      {{"mwmult", "--set", "N=2.5"}, "rfstage: --set N: "},
      {{"catalogue", "mwmult"}, "rfstage: "},
      {{}, "rfstage: "},
  };
  for (const auto& c : cases) {
    const Ran ran = Tool(c.args);
    // The arguments are joined into one text to tell which case of the loop failed.
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(ran.status, 2) << shown;
    EXPECT_TRUE(ran.out.empty()) << shown << ran.out;
    // Just the beginning is fixed, so the reason after the option's name may be reworded without
    // touching this table.
    EXPECT_EQ(ran.err.rfind(c.start, 0), 0u) << shown << ran.err;
    // Counting line ends shows that no usage text follows the error.
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << shown << ran.err;
  }
}

TEST(Command, FilesThatCannotBeReadAreStatusOne) {
  // A file that cannot be opened has status 1, while wrong arguments have 2, so a script can tell
  // them apart. A parts file that opens but holds a wrong value counts as the second kind, as a
  // later test shows.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"mwstage", "--parts", "/nonexistent.toml", "--transistor", "1",
                                 "--freq", "4e8", "--power", "1"},
        std::vector<std::string>{"mwmult", "--file", "/nonexistent/INPUTP.PAR"}}) {
    const Ran ran = Tool(args);
    EXPECT_EQ(ran.status, 1) << args[0];
    EXPECT_TRUE(ran.out.empty());
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }
}

TEST(Command, HelpOnEveryLevelAndTheVersion) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"mwstage", "--help"},
                                               {"hfstage", "--help"},
                                               {"mwmult", "--help"},
                                               {"catalogue", "--help"}}) {
    const Ran ran = Tool(args);
    EXPECT_EQ(ran.status, 0);
    // Help is a normal result: it goes to stdout with status 0, and each level repeats the section
    // on the statuses.
    EXPECT_NE(ran.out.find("Exit status"), std::string::npos) << ran.out;
  }
  const Ran version = Tool({"--version"});
  EXPECT_EQ(version.status, 0);
  // The number after the name is left open, so a new version does not break the test.
  EXPECT_EQ(version.out.rfind("rfstage ", 0), 0u);
}

TEST(Command, PartsFileRecordsAreChosenByName) {
  // Has to outlive the runs below, which read both files written into it.
  testing::TempDir dir;
  const std::string parts =
      dir.Write("parts.toml",
                "[[mwstage]]\nname = \"KT-X\"\nF1_Hz = 1e9\nR1_Ohm = 3\nR2_Ohm = 3\nR3_Ohm = 0.1\n"
                "C1_F = 12e-12\nC2_F = 4e-12\nC3_F = 110e-12\nL1_H = 1.2e-9\nL2_H = 3.1e-9\n"
                "L3_H = 2.5e-9\nH = 80\nT_C = 160\nU1_V = 60\nU2_V = 4\nP2_W = 14\nS1_S = 0.3\n"
                "F2_Hz = 4e8\nK1 = 5.5\nP3_W = 12\nU0_V = 28\nscheme = 2\n");
  // The part holds the numbers of catalogue record 11: the same results, its own name.
  const Ran mine = Tool({"mwstage", "--parts", parts, "--transistor", "KT-X", "--freq", "4e8",
                         "--power", "10", "--format", "jsonl"});
  const Ran record = Tool(
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "jsonl"});
  ASSERT_EQ(mine.status, 0) << mine.err;
  nlohmann::json a = nlohmann::json::parse(mine.out);
  nlohmann::json b = nlohmann::json::parse(record.out);
  EXPECT_EQ(a["name"], "KT-X");
  // A record from a parts file has no catalogue number; it shows as null, not as 0.
  EXPECT_TRUE(a["number"].is_null());
  // These two fields must differ between the runs. With them gone, the next line can compare the
  // remaining fields as a whole, including any added later.
  a.erase("name"), a.erase("number"), b.erase("name"), b.erase("number");
  EXPECT_EQ(a, b);
  const Ran bad = Tool({"mwstage", "--parts", dir.Write("bad.toml", "[[mwstage]]\nname = 3\n"),
                        "--transistor", "1", "--freq", "4e8", "--power", "10"});
  // The value at fault, a number where the name's text belongs, is on the second line of the file,
  // and the error gives the file and that line.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("rfstage: --parts: " + dir.File("bad.toml") + ":2: ", 0), 0u) << bad.err;
}

TEST(Command, WithoutGnuplotOneLineNamesThePackage) {
  const Ran ran = Tool(
      {"mwstage", "--transistor", "11", "--freq", "1e8:1e9:3", "--power", "10", "--plot", "KP"},
      {"RFSTAGE_GNUPLOT=/nonexistent/gnuplot"});
  // The variable points at a program that does not exist, so the test gives the same result
  // whether or not gnuplot is installed. The status is 1, since the arguments themselves are
  // right.
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("gnuplot-nox"), std::string::npos) << ran.err;
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
}

#ifdef RFSTAGE_HAVE_EXPAT
// The titles of the curves of a gnuplot SVG: the <title> of each <g id="gnuplot_plot_N">.
struct SvgCurves {
  // The number of elements open at the moment, the root being 1.
  int depth = 0;
  // The depth of the curve's group that is open, or -1 outside of any.
  int plot_depth = -1;
  bool in_title = false;
  // Collects the text of the title being read; it moves to the list below when the element ends.
  std::string title;
  std::vector<std::string> titles;
};

TEST(Command, AnSvgPlotIsXmlWithOneCurvePerQuantity) {
  testing::TempDir dir;
  const std::string svg = dir.File("plot.svg");
  const Ran ran = Tool({"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--angle",
                        "60:120:13", "--plot", "efficiency,gain,P0", "--output", svg});
  // Without gnuplot there is no file to parse, so the test is skipped and not failed.
  if (ran.err.find("gnuplot-nox") != std::string::npos) GTEST_SKIP() << "gnuplot is not installed";
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string text = ReadFile(svg);
  SvgCurves curves;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &curves);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* c = static_cast<SvgCurves*>(data);
        // Counted before the element is looked at, so the group and its title see their own depth.
        // A group at depth 2 sets plot_depth to 2, and its title is then found at depth 3.
        ++c->depth;
        const std::string element = name;
        if (element == "g") {
          // Expat gives the attributes as one array, name and value in turn, ended by a null
          // pointer; hence the step of 2.
          for (int i = 0; attributes[i] != nullptr; i += 2) {
            if (std::string(attributes[i]) == "id" &&
                std::string(attributes[i + 1]).rfind("gnuplot_plot_", 0) == 0) {
              c->plot_depth = c->depth;
            }
          }
        }
        // The title must be a direct child of the group. One that belongs to the whole drawing, or
        // lies deeper, is not a curve's name.
        if (element == "title" && c->plot_depth >= 0 && c->depth == c->plot_depth + 1) {
          c->in_title = true;
          c->title.clear();
        }
      },
      [](void* data, const XML_Char* name) {
        auto* c = static_cast<SvgCurves*>(data);
        if (std::string(name) == "title" && c->in_title) {
          c->in_title = false;
          c->titles.push_back(c->title);
        }
        // Tested before the depth is lowered, because at the end of the group the depth is still
        // the one stored at its start. After the decrement the two would not match and later
        // titles could be taken for curves.
        if (c->depth == c->plot_depth) c->plot_depth = -1;
        --c->depth;
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
    auto* c = static_cast<SvgCurves*>(data);
    // Expat may hand over one text in several pieces, so each is appended. The piece has no
    // terminating zero, so its length has to be used.
    if (c->in_title) c->title.append(s, static_cast<std::size_t>(length));
  });
  // The last argument says that this is the whole document, which makes an unclosed element an
  // error.
  const bool parsed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  // Freed before the assertion, since a failing ASSERT leaves the function at once and would leak
  // the parser.
  XML_ParserFree(parser);
  ASSERT_TRUE(parsed) << "not XML:\n" << text.substr(0, 400);
  for (const char* quantity : {"eta", "KP", "P0_W"}) {
    // The quantities are asked for as efficiency, gain and P0, but the curves bear the names of
    // the columns. A count of exactly 1 also rules out a curve drawn twice.
    EXPECT_EQ(std::count(curves.titles.begin(), curves.titles.end(), quantity), 1) << quantity;
  }
  // Record 1 fails check 5 below some 80 degrees: those points are marked, named by the check.
  EXPECT_EQ(
      std::count_if(curves.titles.begin(), curves.titles.end(),
                    [](const std::string& title) { return title.rfind("check 5: ", 0) == 0; }),
      1);
}
#endif

// A plot file that cannot be written is one error line naming it, status 1, and nothing on
// stdout: the plot never falls back to the terminal.
TEST(Command, APlotFileThatCannotBeWrittenIsStatusOne) {
  const Ran ran = Tool({"mwstage", "--transistor", "11", "--freq", "1e8:1e9:5", "--power", "10",
                        "--plot", "gain", "--output", "/nonexistent/folder/plot.svg"});
  // Checked first, because a run without gnuplot has status 1 as well but a different message.
  if (ran.err.find("gnuplot-nox") != std::string::npos) GTEST_SKIP() << "gnuplot is not installed";
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err,
            "rfstage: --output: /nonexistent/folder/plot.svg: No such file or directory\n");
}

TEST(Command, TheTextPlotGoesToStdout) {
  const Ran ran = Tool({"mwstage", "--transistor", "11", "--freq", "1e8:1e9:10:log", "--power",
                        "10", "--plot", "gain"});
  if (ran.err.find("gnuplot-nox") != std::string::npos) GTEST_SKIP() << "gnuplot is not installed";
  ASSERT_EQ(ran.status, 0) << ran.err;
  // With no --output the plot is drawn as text. Its title and axis label are looked for, not the
  // drawing, whose characters may vary with gnuplot.
  EXPECT_NE(ran.out.find("KP"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("working frequency F, MHz"), std::string::npos) << ran.out;
}

}  // namespace
}  // namespace rfstage
