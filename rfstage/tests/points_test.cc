// rfstage --points FILE run as a process: every line of a CSV or JSON-lines file (or of the
// standard input) is a point, its rows the rows the same inputs give as options, in the order
// of the lines; the inputs the file does not name come from the options; a wrong file is
// refused with its line and column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;
using testing::TempDir;

// The list is taken by value because the program's path goes in front of it, where RunProcess
// expects argv[0]; the caller's list stays as it was. The exit status is left to the caller, since
// some tests expect a refusal.
Ran Tool(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args, input);
}

// The CSV rows (without the header) of one run, which must succeed.
std::string RowsOf(const std::vector<std::string>& args) {
  const Ran ran = Tool(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  // The cut is after the first CRLF, so a run that gives several rows keeps them all, and output
  // without a CRLF gives an empty string.
  const std::size_t end = ran.out.find("\r\n");
  return end == std::string::npos ? std::string() : ran.out.substr(end + 2);
}

// The header line of a run's CSV, CRLF included.
std::string HeaderOf(const std::vector<std::string>& args) {
  const Ran ran = Tool(args);
  // The + 2 keeps the CRLF, so that rows can be appended straight after the header.
  return ran.out.substr(0, ran.out.find("\r\n") + 2);
}

// Points of no grid: the frequency and the power change together.
struct Point {
  const char* freq;
  const char* power;
};
// The numbers are kept as text so that the command line and the file get the same characters. 4e8
// comes twice with different powers and the frequencies are not sorted, so sorting or merging
// points by frequency would change the output.
const Point kPoints[] = {{"4e8", "10"}, {"5e8", "12"}, {"3.5e8", "7.5"}, {"4e8", "1e-3"}};

// The output of one process per point, as a script calling rfstage for each would gather.
std::string OnePerPoint(const std::vector<std::string>& command) {
  std::vector<std::string> first = command;
  first.insert(first.end(), {"--freq", kPoints[0].freq, "--power", kPoints[0].power});
  // The header comes from an extra run of the first point; the loop then runs that point again for
  // its rows, which makes five runs for four points.
  std::string out = HeaderOf(first);
  for (const Point& point : kPoints) {
    std::vector<std::string> args = command;
    args.insert(args.end(), {"--freq", point.freq, "--power", point.power});
    out += RowsOf(args);
  }
  return out;
}

// The names in the header are the caller's choice, but their order is not: frequency first, then
// power, as in "4e8,10".
std::string CsvOfPoints(const std::string& header) {
  std::string text = header + "\n";
  for (const Point& point : kPoints) text += std::string(point.freq) + "," + point.power + "\n";
  return text;
}

std::string JsonLinesOfPoints() {
  std::string text;
  for (const Point& point : kPoints) {
    // Power stands before frequency, the reverse of CsvOfPoints, so the rows come out right only
    // if values are matched by key. The first line is {"power": 10, "F_Hz": 4e8}.
    text += std::string("{\"power\": ") + point.power + ", \"F_Hz\": " + point.freq + "}\n";
  }
  return text;
}

TEST(Points, ACsvFileGivesTheRowsOfOneRunPerPointInItsOrder) {
  const TempDir dir;
  const std::string path = dir.Write("points.csv", CsvOfPoints("freq,P1"));
  const std::vector<std::string> command = {"mwstage", "--transistor", "11"};
  std::vector<std::string> args = command;
  args.insert(args.end(), {"--points", path});
  const Ran ran = Tool(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  // The whole output is compared, so a header repeated between points fails as surely as a wrong
  // or misplaced row.
  EXPECT_EQ(ran.out, OnePerPoint(command));
}

TEST(Points, JsonLinesOnTheStandardInputGiveTheSameRows) {
  const std::vector<std::string> command = {"hfstage", "--transistor", "1", "--angle", "60"};
  std::vector<std::string> args = command;
  args.insert(args.end(), {"--points", "-"});
  const Ran ran = Tool(args, JsonLinesOfPoints());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, OnePerPoint(command));
}

TEST(Points, NamesAreSymbolsHeadersAliasesOrOptionsInAnyCase) {
  const std::vector<std::string> command = {"mwstage", "--transistor", "11"};
  // Worked out once, before the loop, since the spelling of the file's header must make no
  // difference to it.
  const std::string expected = OnePerPoint(command);
  // The entry "--freq, --power" also has a blank after its comma, which must not become part of
  // the name.
  for (const char* header :
       {"F,P1", "F_Hz,P1_W", "FREQ,power", "--freq, --power", "frequency,p1"}) {
    std::vector<std::string> args = command;
    args.insert(args.end(), {"--points", "-"});
    const Ran ran = Tool(args, CsvOfPoints(header));
    EXPECT_EQ(ran.status, 0) << header << ": " << ran.err;
    EXPECT_EQ(ran.out, expected) << header;
  }
}

TEST(Points, CrlfLineEndsBlankLinesAndBlanksAroundValuesAreTaken) {
  const std::vector<std::string> command = {"mwstage", "--transistor", "11"};
  // A blank line comes before the header, so the header is not simply the first line of the text.
  std::string text = "\r\n freq , power \r\n";
  for (const Point& point : kPoints) {
    text += std::string(" ") + point.freq + " ,\t" + point.power + "\r\n\r\n";
  }
  std::vector<std::string> args = command;
  args.insert(args.end(), {"--points", "-"});
  const Ran ran = Tool(args, text);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, OnePerPoint(command));
}

// The points are one axis among the options' axes, in the place --points has on the command
// line: here the angle varies fastest, after each point.
TEST(Points, AnOptionsListMakesEveryCombinationWithThePointsInCommandLineOrder) {
  const Ran ran = Tool({"hfstage", "--transistor", "1", "--points", "-", "--angle", "60,90"},
                       "F,P1\n4e8,10\n5e8,12\n");
  EXPECT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> base = {"hfstage", "--transistor", "1"};
  std::string expected =
      HeaderOf({"hfstage", "--transistor", "1", "--freq", "4e8", "--power", "10", "--angle", "60"});
  // The nested loops spell out the expected order: 4e8 with 60, 4e8 with 90, 5e8 with 60, 5e8 with
  // 90. Swapping the loops would describe --angle placed before --points.
  for (const auto& [freq, power] : {std::pair{"4e8", "10"}, std::pair{"5e8", "12"}}) {
    for (const char* angle : {"60", "90"}) {
      expected += RowsOf(
          {"hfstage", "--transistor", "1", "--freq", freq, "--power", power, "--angle", angle});
    }
  }
  EXPECT_EQ(ran.out, expected);
}

TEST(Points, TheFileMayGiveTheInputTheTransistorNeeds) {
  // The angle comes from the file alone, and as its first column. Without it the same command is
  // refused, as the "needed input missing" case below shows.
  const Ran ran =
      Tool({"hfstage", "--transistor", "1", "--points", "-"}, "angle,F,P1\n90,4e8,10\n");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, HeaderOf({"hfstage", "--transistor", "1", "--freq", "4e8", "--power", "10",
                               "--angle", "90"}) +
                         RowsOf({"hfstage", "--transistor", "1", "--freq", "4e8", "--power", "10",
                                 "--angle", "90"}));
}

TEST(Points, TheCatalogueSearchTakesItsPointsFromAFile) {
  const Ran ran = Tool({"mwstage", "--search", "--points", "-"}, "F,P1\n4e8,10\n1e9,2\n");
  EXPECT_EQ(ran.status, 0) << ran.err;
  // RowsOf takes whatever follows the header, so the comparison holds however many rows the search
  // gives for a point.
  EXPECT_EQ(ran.out, HeaderOf({"mwstage", "--search", "--freq", "4e8", "--power", "10"}) +
                         RowsOf({"mwstage", "--search", "--freq", "4e8", "--power", "10"}) +
                         RowsOf({"mwstage", "--search", "--freq", "1e9", "--power", "2"}));
}

/// A points text and the one error line it must give.
struct Refusal {
  const char* what;               ///< shown on a failure
  std::vector<std::string> args;  ///< after the program's path; "-" reads `input`
  const char* input;              ///< the standard input
  const char* line;               ///< the error line
};

TEST(Points, AWrongFileIsRefusedWithItsLineAndColumn) {
  const std::vector<std::string> mw = {"mwstage", "--transistor", "11", "--points", "-"};
  // Copies the common arguments and appends to the copy, so the cases that share `mw` are not
  // changed.
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = mw;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Refusal cases[] = {
      {"unknown name", mw, "F,pwer\n4e8,10\n",
       "rfstage: --points: stdin:1: column 2 (pwer): no input of that name; did you mean "
       "power?\n"},
      {"unknown name, none near", mw, "F,P1,xyzzy\n4e8,10,1\n",
       "rfstage: --points: stdin:1: column 3 (xyzzy): no input of that name\n"},
      {"input named twice", mw, "F,P1,freq\n4e8,10,4e8\n",
       "rfstage: --points: stdin:1: column 3 (freq): --freq given twice\n"},
      {"not a number", mw, "F,P1\n4e8,10\n\n4e8,1O\n",
       "rfstage: --points: stdin:4: column 2 (P1): \"1O\" is not a number\n"},
      {"beyond a single", mw, "F,P1\n4e8,1e39\n",
       "rfstage: --points: stdin:2: column 2 (P1): \"1e39\" is beyond the single-precision "
       "range\n"},
      {"empty value", mw, "F,P1\n4e8,\n",
       "rfstage: --points: stdin:2: column 2 (P1): \"\" is not a number\n"},
      {"a range is no point", mw, "F,P1\n4e8:5e8:2,10\n",
       "rfstage: --points: stdin:2: column 1 (F): \"4e8:5e8:2\" is not a number\n"},
      {"too few values", mw, "F,P1\n4e8,10\n4e8\n",
       "rfstage: --points: stdin:3: 1 values; the header names 2\n"},
      {"too many values", mw, "F,P1\n4e8,10,3\n",
       "rfstage: --points: stdin:2: 3 values; the header names 2\n"},
      {"no header", mw, "\n\n", "rfstage: --points: stdin: no header line\n"},
      {"no points", mw, "F,P1\n", "rfstage: --points: stdin: no points after the header\n"},
      {"json text value", mw, "{\"F\": 4e8, \"P1\": 10}\n{\"F\": \"5e8\", \"P1\": 10}\n",
       "rfstage: --points: stdin:2: column 1 (F): a text, not a number\n"},
      {"json key missing", mw, "{\"F\": 4e8, \"P1\": 10}\n{\"F\": 5e8}\n",
       "rfstage: --points: stdin:2: no \"P1\" in this line\n"},
      {"json key added", mw, "{\"F\": 4e8, \"P1\": 10}\n{\"F\": 5e8, \"P1\": 1, \"U0\": 3}\n",
       "rfstage: --points: stdin:2: column 3 (U0): not in the first line\n"},
      {"json broken", mw, "{\"F\": 4e8, \"P1\": 10}\n{\"F\": 5e8,\n",
       "rfstage: --points: stdin:2: not a line of JSON\n"},
      {"json array", mw, "{\"F\": 4e8, \"P1\": 10}\n[4e8, 10]\n",
       "rfstage: --points: stdin:2: not a JSON object\n"},
      {"json nested", mw, "{\"F\": 4e8, \"P1\": {\"x\": 1}}\n",
       "rfstage: --points: stdin:1: column 2 (P1): an object, not a number\n"},
      {"option and file", with({"--power", "10"}), "F,P1\n4e8,10\n",
       "rfstage: --power: given on the command line and in --points too\n"},
      {"required input missing", mw, "F\n4e8\n", "rfstage: --power: required\n"},
      {"needed input missing",
       {"hfstage", "--transistor", "1", "--points", "-"},
       "F,P1\n4e8,1\n",
       "rfstage: --angle: required by --transistor\n"},
      {"search takes F and P1 only",
       {"mwstage", "--search", "--points", "-"},
       "F,P1,U0\n4e8,1,28\n",
       "rfstage: --points: stdin:1: column 3 (U0): no input of that name\n"},
  };
  for (const Refusal& c : cases) {
    const Ran ran = Tool(c.args, c.input);
    // Status 2 marks wrong input; a file that cannot be read gives 1, as the next test checks.
    EXPECT_EQ(ran.status, 2) << c.what;
    EXPECT_EQ(ran.err, c.line) << c.what;
    // Some cases have a good point before the wrong line, as in "too few values", and still
    // nothing may reach stdout: rows must not be written before the error is found.
    EXPECT_EQ(ran.out, "") << c.what;
  }
}

TEST(Points, AFileThatCannotBeReadIsAFileError) {
  const TempDir dir;
  const Ran missing = Tool({"mwstage", "--transistor", "11", "--points", dir.File("no.csv")});
  EXPECT_EQ(missing.status, 1);
  // rfind with position 0 asks whether the message starts with this text; the reason that follows
  // the path is left open.
  EXPECT_EQ(missing.err.rfind("rfstage: --points: " + dir.File("no.csv") + ": ", 0), 0u)
      << missing.err;
  // The temporary directory itself serves as the path; here the reason is fixed, so the full line
  // is compared.
  const Ran directory = Tool({"mwstage", "--transistor", "11", "--points", dir.path()});
  EXPECT_EQ(directory.status, 1);
  EXPECT_EQ(directory.err, "rfstage: --points: " + dir.path() + ": is a directory\n");
}

TEST(Points, WithoutTheFileTheInputsAreStillRequired) {
  const Ran ran = Tool({"mwstage", "--transistor", "11", "--power", "10"});
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "rfstage: --freq: required\n");
}

}  // namespace
}  // namespace rfstage
