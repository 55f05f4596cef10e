// rfstage as a design aid: the validity of every row, the requirements of --require, the
// best point of --best against a brute-force fine grid (and recomputed by the core), and a
// stop signal during a best-point search.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "console/file_read.h"
#include "hfstage/quantities.h"
#include "mwmult/parameter_reader.h"
#include "mwstage/quantities.h"
#include "rfstage/best_point.h"
#include "rfstage/hfstage_sweep.h"
#include "rfstage/mwmult_sweep.h"
#include "rfstage/mwstage_sweep.h"
#include "rfstage/requirement.h"
#include "rfstage/sorted_rows.h"
#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"
#include "rfstage/validity.h"
#include "tests/support/pty_session.h"

namespace rfstage {
namespace {

using testing::Ran;

const std::string kDoubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";

// Runs the built program as a separate process, its path put in front of `args`; callers start
// with the subcommand.
Ran Rfstage(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return testing::RunProcess(args);
}

// The records of a CSV output as maps from header to cell, the header row left out.
std::vector<std::map<std::string, std::string>> Records(const std::string& csv) {
  const auto records = testing::ReadCsv(csv);
  EXPECT_TRUE(records.has_value()) << csv.substr(0, 200);
  std::vector<std::map<std::string, std::string>> rows;
  // A text that cannot be parsed has already failed the expectation above; returning no rows lets
  // the calling test go on to its own checks. An output with a header alone also gives no rows, by
  // way of the loop.
  if (!records || records->empty()) return rows;
  for (std::size_t i = 1; i < records->size(); ++i) {
    std::map<std::string, std::string> row;
    // The header decides how many cells are read, so each record is expected to be at least as
    // long as it. Tests can then ask for a cell by name wherever the column stands.
    for (std::size_t j = 0; j < records->front().size(); ++j) {
      row[records->front()[j]] = (*records)[i][j];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Keeps the rows a program renders.
class Rows : public RowSink {
 public:
  // Copies the row, so it can still be looked at after the stage that rendered it has gone.
  void Take(const Row& row) override { rows.push_back(row); }
  std::vector<Row> rows;
};

// ---- Requirements ----------------------------------------------------------------------

const std::vector<Column>& MwstageColumns() {
  // Static, so the stages are built once, on the first call, and still exist when the caller uses
  // the reference; the tables below keep pointers to these columns.
  static const MwstageStages stages(MwstageTransistors({}));
  return stages.columns();
}

const std::vector<Column>& HfstageColumns() {
  static const HfstageStages stages(HfstageTransistors({}));
  return stages.columns();
}

const std::vector<Column>& MwmultColumns() {
  static const MwmultModes modes;
  return modes.columns();
}

// Parses each expression against the columns of one program and compares the parts found. The
// table also covers names that differ from the header: `PEX` finds PEX_W, `gain` finds KP, and
// mwmult's `eta` finds NK. A bare word such as `reserves` may read several columns at once.
TEST(Requirement, ATableOfExpressions) {
  const std::vector<Column>& mw = MwstageColumns();
  const struct {
    const std::vector<Column>* columns;
    const char* text;
    Condition condition;
    Comparison comparison;
    // Expected values with a fraction are written as float literals because the parsed number is
    // rounded to single precision: 1.2f widened to double is not equal to 1.2, so a plain 1.2 here
    // would fail.
    double number;
    std::vector<std::string> reads;  // the headers of the columns it reads
  } cases[] = {
      {&mw, "res_U1>=1.2", Condition::kCompare, Comparison::kGreaterEqual, 1.2f, {"res_U1"}},
      {&mw, "eta>0.6", Condition::kCompare, Comparison::kGreater, 0.6f, {"eta"}},
      {&mw, "PEX_W<2", Condition::kCompare, Comparison::kLess, 2, {"PEX_W"}},
      {&mw, "PEX <= 2", Condition::kCompare, Comparison::kLessEqual, 2, {"PEX_W"}},
      {&mw, "gain==4e1", Condition::kCompare, Comparison::kEqual, 40, {"KP"}},
      {&mw, "number!=11", Condition::kCompare, Comparison::kNotEqual, 11, {"number"}},
      {&mw, "U0_raised==0", Condition::kCompare, Comparison::kEqual, 0, {"U0_raised"}},
      {&mw, "valid", Condition::kValid, Comparison::kGreaterEqual, 0, {"valid"}},
      {&mw, "no-warning", Condition::kNoWarning, Comparison::kGreaterEqual, 0, {"warnings"}},
      {&mw,
       "reserves>=1.2",
       Condition::kReserves,
       Comparison::kGreaterEqual,
       1.2f,
       {"res_U1", "res_U2", "res_P2"}},
      {&HfstageColumns(), "no-check", Condition::kNoCheck, Comparison::kGreaterEqual, 0, {"check"}},
      {&HfstageColumns(),
       "reserves>1",
       Condition::kReserves,
       Comparison::kGreater,
       1,
       {"res_U0", "res_I6", "res_U3", "res_I9", "res_P3"}},
      {&MwmultColumns(), "no-stop", Condition::kNoStop, Comparison::kGreaterEqual, 0, {"stop"}},
      {&mw,
       "no-warning=heavy_thermal_mode",
       Condition::kNoCode,
       Comparison::kGreaterEqual,
       0,
       {"warning_codes"}},
      {&MwmultColumns(), "eta>0.5", Condition::kCompare, Comparison::kGreater, 0.5f, {"NK"}},
  };
  for (const auto& c : cases) {
    Requirement requirement;
    const Status status = ParseRequirement(*c.columns, c.text, &requirement);
    ASSERT_TRUE(status.ok()) << c.text << ": " << status.message();
    EXPECT_EQ(requirement.condition, c.condition) << c.text;
    // The other conditions have no operator or number in their text, so what the table gives for
    // them is a filler and is not compared.
    if (c.condition == Condition::kCompare || c.condition == Condition::kReserves) {
      EXPECT_EQ(requirement.comparison, c.comparison) << c.text;
      EXPECT_EQ(requirement.number, c.number) << c.text;
    }
    std::vector<std::string> reads;
    // Column indices are turned back into headers, so the table does not depend on where a column
    // stands. The order of the columns read still counts.
    for (const std::size_t i : requirement.columns) reads.push_back((*c.columns)[i].name);
    EXPECT_EQ(reads, c.reads) << c.text;
  }
}

TEST(Requirement, MalformedAndUnknownAreUsageErrorsThatSayWhatWasMeant) {
  const struct {
    const std::vector<Column>* columns;
    const char* text;
    const char* says;
  } cases[] = {
      {&MwstageColumns(), "etta>0.6",
       "no quantity \"etta\" in the rows of this command; did "
       "you mean eta?"},
      {&MwstageColumns(), "res_U7>=1", "did you mean res_U1?"},
      {&MwstageColumns(), "reserve>=1", "did you mean reserves?"},
      {&MwstageColumns(), "vaild", "did you mean valid?"},
      {&MwstageColumns(), "eta", "not QUANTITY<op>NUMBER"},
      {&MwstageColumns(), "eta=>0.6", "not QUANTITY<op>NUMBER with op one of"},
      {&MwstageColumns(), ">0.6", "not QUANTITY<op>NUMBER with op one of"},
      {&MwstageColumns(), "eta>", "\"\" is not a number"},
      {&MwstageColumns(), "eta>0.6x", "\"0.6x\" is not a number"},
      {&MwstageColumns(), "eta>1e99", "is not a number"},
      {&MwstageColumns(), "name>1", "name is text, not a number"},
      {&MwstageColumns(), "no-stop", "these rows have no stops"},
      {&MwstageColumns(), "no-check", "these rows have no limit checks"},
      {&HfstageColumns(), "no-warning", "these rows have no warnings"},
      {&MwmultColumns(), "reserves>=1", "these rows have no reserves"},
      {&MwstageColumns(), "no-warning=heavy_thermal_mod",
       "no warning code \"heavy_thermal_mod\" in these rows; did you mean heavy_thermal_mode?"},
  };
  // The message must begin with the option and the whole expression in quotes, then contain the
  // expected explanation anywhere. 1e99 is well formed but beyond the range of a float, and is
  // refused with the same words as text that is no number.
  for (const auto& c : cases) {
    Requirement requirement;
    const Status status = ParseRequirement(*c.columns, c.text, &requirement);
    EXPECT_EQ(status.code(), ExitStatus::kUsage) << c.text;
    EXPECT_EQ(status.message().rfind("--require: \"" + std::string(c.text) + "\": ", 0), 0u)
        << status.message();
    EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
  }
}

TEST(Requirement, AnEmptyCellMeetsNoComparison) {
  const std::vector<Column>& columns = MwstageColumns();
  Requirement more;
  Requirement less;
  ASSERT_TRUE(ParseRequirement(columns, "eta>0", &more).ok());
  ASSERT_TRUE(ParseRequirement(columns, "eta<=0", &less).ok());
  // All cells start empty. The two requirements are opposites, so any ordinary number would meet
  // one of them; an empty cell must meet neither. If it were read as 0, `eta<=0` would hold.
  Row row(columns.size());
  EXPECT_FALSE(Holds(more, row));
  EXPECT_FALSE(Holds(less, row));
  row[static_cast<std::size_t>(FindColumn(columns, "eta"))] = 0.5f;
  EXPECT_TRUE(Holds(more, row));
  EXPECT_FALSE(Holds(less, row));
}

// ---- Validity --------------------------------------------------------------------------

// The row of record 11 at 400 MHz and 10 W: a valid mode.
Row MwstageRow() {
  const MwstageStages stages(MwstageTransistors({}));
  MwstageStages::Inputs in;
  // Positions on the axis count from 0 while record numbers count from 1, so 10 picks record 11.
  // The 0 passed to apply takes the first, and here only, entry of the axis.
  stages.TransistorAxis({10}).apply(in, 0);
  in.core.F = 4e8f;
  in.core.P1 = 10.0f;
  Rows rows;
  // The inputs go in twice, once to calculate and once to render, so they must not change in
  // between. The row comes out through the sink; at(0) throws if nothing was rendered.
  stages.Render(in, stages.Calculate(in), rows);
  return rows.rows.at(0);
}

// The mode of the doubler at 4 W: a valid mode.
Row MwmultRow() {
  const MwmultModes modes;
  MwmultModes::Inputs in;
  const kit::FileText file = kit::ReadRegularFile(kDoubler, mwmult::kLongestParameterFile);
  // The reader returns a value only when something is wrong, so an empty result means that the
  // parameters were read.
  EXPECT_FALSE(mwmult::ReadParameterGroup(file.text, &in.parameters).has_value());
  // Done after the file has been read, so the 4 W stand whatever power the file gives.
  mwmult::InputQuantities()[0].write(in, 4.0);
  Rows rows;
  modes.Render(in, modes.Calculate(in), rows);
  return rows.rows.at(0);
}

TEST(Validity, EachKindOfMeaninglessValueIsNamed) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    bool mwmult;
    const char* column;
    Cell value;
    const char* note;
  } cases[] = {
      {false, "P0_W", -51.04945f, "negative supply power: P0_W=-51.04945"},
      {false, "PD_W", -0.5f, "negative dissipation: PD_W=-0.5"},
      {false, "eta", -0.19f, "negative efficiency: eta=-0.19"},
      {false, "eta", 1.25f, "efficiency above 1: eta=1.25"},
      {false, "KP", 0.0f, "power gain not above 0: KP=0"},
      {false, "KP", -3.0f, "power gain not above 0: KP=-3"},
      {false, "Tcase_C", -58.134583f, "negative case-temperature limit: Tcase_C=-58.134583"},
      {false, "XN_Ohm", inf, "non-finite: XN_Ohm=inf"},
      {false, "IB_A", nan, "non-finite: IB_A=nan"},
      {false, "eta", nan, "non-finite: eta=nan"},
      {false, "error", std::int64_t{11}, "fault: error=11"},
      {true, "P0_W", -2.0f, "negative supply power: P0_W=-2"},
      {true, "PP_W", -1.0f, "negative dissipation: PP_W=-1"},
      {true, "NK", 1.5f, "efficiency above 1: NK=1.5"},
      {true, "KP", -0.5f, "power gain not above 0: KP=-0.5"},
      {true, "fault", std::string("refused"), "fault: fault=refused"},
  };
  // Starts from a row known to be valid and spoils a single cell, so the verdict and the note can
  // come from that cell alone. The table includes the edge of the gain rule, where 0 is already
  // refused, and a NaN efficiency, which must be named as non-finite and not as out of range.
  for (const auto& c : cases) {
    const std::vector<Column>& columns = c.mwmult ? MwmultColumns() : MwstageColumns();
    Row row = c.mwmult ? MwmultRow() : MwstageRow();
    const Validity validity(columns);
    validity.Judge(row);
    // Judge writes its result into the last two cells: the verdict, then the note, which stays
    // empty for a valid row. This check comes first because a base row that was already invalid
    // would make the cases below prove nothing.
    ASSERT_EQ(row[row.size() - 2], Cell(true)) << c.column << ": the base row is valid";
    ASSERT_EQ(row.back(), Cell(std::monostate{}));
    const int at = FindColumn(columns, c.column);
    ASSERT_GE(at, 0) << c.column;
    row[static_cast<std::size_t>(at)] = c.value;
    // The same row is judged a second time, so Judge must replace the verdict and note it left
    // before, not merely fill empty cells.
    validity.Judge(row);
    EXPECT_EQ(row[row.size() - 2], Cell(false)) << c.note;
    EXPECT_EQ(row.back(), Cell(std::string(c.note)));
  }
}

TEST(Validity, TheFirstOffendingValueInTheOrderOfTheColumnsAFaultFirst) {
  const std::vector<Column>& columns = MwstageColumns();
  const Validity validity(columns);
  Row row = MwstageRow();
  // Two cells are spoiled, the later column first, to show that the order of the columns decides
  // which one is named, not the order in which they were set.
  row[static_cast<std::size_t>(FindColumn(columns, "Tcase_C"))] = -1.0f;
  row[static_cast<std::size_t>(FindColumn(columns, "P0_W"))] = -1.0f;
  validity.Judge(row);
  EXPECT_EQ(row.back(), Cell(std::string("negative supply power: P0_W=-1")));
  // Both negative values are still in the row, yet the note must now name the fault: it outranks
  // them.
  row[static_cast<std::size_t>(FindColumn(columns, "error"))] = std::int64_t{6};
  validity.Judge(row);
  EXPECT_EQ(row.back(), Cell(std::string("fault: error=6")));
}

TEST(Validity, TheSortPutsEveryValidRowFirst) {
  SortedRows sorted(ColumnKind::kNumber, false);
  const struct {
    Cell key;
    bool valid;
  } rows[] = {{5.0f, false}, {1.0f, true}, {std::monostate{}, true},
              {9.0f, false}, {3.0f, true}, {std::monostate{}, false}};
  sorted.StartPoint(0);
  for (const auto& row : rows) sorted.Add(row.key, row.valid);
  sorted.Sort();
  std::vector<std::uint32_t> order;
  for (std::size_t i = 0; i < sorted.size(); ++i) order.push_back(sorted.at(i).row);
  // Valid rows come first, by falling key: row 4 (3), row 1 (1), then row 2 with its empty key.
  // The invalid ones follow in the same manner: row 3 (9), row 0 (5), row 5 (empty). So the 9 of
  // an invalid row stands behind even a valid row without a key.
  EXPECT_EQ(order, (std::vector<std::uint32_t>{4, 1, 2, 3, 0, 5}));
}

TEST(Validity, EveryStageRowEndsWithItsVerdict) {
  const Ran ran = Rfstage(
      {"mwstage", "--transistor", "all", "--freq", "4e8", "--power", "10", "--format", "csv"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  int invalid = 0;
  for (const auto& row : Records(ran.out)) {
    const bool valid = row.at("valid") == "yes";
    EXPECT_EQ(valid, row.at("note").empty()) << row.at("name");
    // Works out the verdict a second time from the printed cells. Only negative values are looked
    // for, which is enough for this sweep; a row invalid for another reason, such as an efficiency
    // above 1, would fail the comparison below.
    const bool negative = std::stof(row.at("P0_W")) < 0 || std::stof(row.at("eta")) < 0 ||
                          std::stof(row.at("Tcase_C")) < 0;
    EXPECT_EQ(valid, !negative) << row.at("name") << ": " << row.at("note");
    invalid += valid ? 0 : 1;
  }
  // Without at least one invalid row the loop would have tested only the easy half of the rule.
  EXPECT_GT(invalid, 0);
}

// ---- --require as a process ------------------------------------------------------------

TEST(RequireCommand, KeepsTheRowsThatMeetEveryRequirementAndCountsTheRest) {
  const std::vector<std::string> sweep = {"mwstage", "--transistor", "all", "--freq",
                                          "4e8",     "--power",      "10",  "--supply",
                                          "20:30:3", "--format",     "csv"};
  const Ran all = Rfstage(sweep);
  ASSERT_EQ(all.status, 0) << all.err;
  int not_valid = 0;
  int low = 0;
  std::size_t kept = 0;
  for (const auto& row : Records(all.out)) {
    const bool valid = row.at("valid") == "yes";
    // Compared as floats, as the program does. Against the double 0.6 a cell of exactly 0.6 would
    // count as higher, because 0.6f widened is about 0.60000002.
    const bool high = std::stof(row.at("eta")) > 0.6f;
    // The two counters are independent: a row that is invalid and also low adds to both, as it
    // must in the program's messages. Their sum can therefore exceed the number of rows left out.
    not_valid += valid ? 0 : 1;
    low += high ? 0 : 1;
    kept += valid && high ? 1 : 0;
  }
  std::vector<std::string> filtered = sweep;
  filtered.insert(filtered.end(), {"--require", "valid", "--require", "eta>0.6"});
  const Ran ran = Rfstage(filtered);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto rows = Records(ran.out);
  EXPECT_EQ(rows.size(), kept);
  for (const auto& row : rows) {
    EXPECT_EQ(row.at("valid"), "yes");
    EXPECT_GT(std::stof(row.at("eta")), 0.6f);
  }
  // 54 is 18 transistors times the three supplies 20, 25 and 30. Both lines give that full total,
  // so the second requirement is counted over all the rows, not over those the first one kept, and
  // the lines follow the order of the options.
  EXPECT_EQ(ran.err, "rfstage: --require valid: " + std::to_string(not_valid) +
                         " of 54 rows left out\nrfstage: --require eta>0.6: " +
                         std::to_string(low) + " of 54 rows left out\n");
}

TEST(RequireCommand, NoWarningOfOneCodeLeavesOutThatCodeOnly) {
  const std::vector<std::string> sweep = {"mwstage", "--transistor", "all",      "--freq", "4e8",
                                          "--power", "10",           "--format", "csv"};
  std::size_t without = 0;
  for (const auto& row : Records(Rfstage(sweep).out)) {
    // The unfiltered sweep gives the expected count, so the test does not depend on which
    // transistors carry the warning.
    without += row.at("warning_codes").find("heavy_thermal_mode") == std::string::npos ? 1 : 0;
  }
  std::vector<std::string> filtered = sweep;
  filtered.insert(filtered.end(), {"--require", "no-warning=heavy_thermal_mode"});
  const Ran ran = Rfstage(filtered);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto rows = Records(ran.out);
  EXPECT_EQ(rows.size(), without);
  // At least one of the 18 rows must have gone, or the filter would not have been tried at all.
  EXPECT_LT(rows.size(), 18u);
  bool other_warning = false;
  for (const auto& row : rows) {
    EXPECT_EQ(row.at("warning_codes").find("heavy_thermal_mode"), std::string::npos);
    other_warning = other_warning || !row.at("warning_codes").empty();
  }
  // Guards against a filter that treats the named code like a plain `no-warning` and drops rows
  // with any warning.
  EXPECT_TRUE(other_warning) << "rows of other warnings are kept";
}

TEST(RequireCommand, NothingIsSaidWhenNothingWasLeftOut) {
  // The one row is valid, so the requirement removes nothing; a line saying that 0 rows were left
  // out would be noise on the error stream.
  const Ran ran = Rfstage({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                           "--require", "valid", "--format", "csv"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(Records(ran.out).size(), 1u);
}

TEST(RequireCommand, ABadExpressionIsStatusTwoWithTheNameMeant) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--require", "etta>0.6"},
       "rfstage: --require: \"etta>0.6\": no quantity \"etta\" in the rows of this command; "
       "did you mean eta?\n"},
      {{"hfstage", "--transistor", "1", "--freq", "28e6", "--power", "40", "--angle", "90",
        "--require", "no-stop"},
       "rfstage: --require: \"no-stop\": these rows have no stops (mwmult's)\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--best", "etta"},
       "rfstage: --best: no quantity \"etta\" in the rows of this command; did you mean eta?\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--best", "name"},
       "rfstage: --best: \"name\" is not a number\n"},
      {{"mwstage", "--search", "--freq", "4e8", "--power", "10", "--best", "K1"},
       "rfstage: --best: these rows have no validity; it is for a stage or a mode\n"},
  };
  for (const auto& c : cases) {
    // The whole error text is compared, and the output must be empty: the expression is refused
    // before even a CSV header is written. The cases under --best show that it resolves names with
    // the same hints but adds its own conditions, a numeric column and rows that have a validity.
    const Ran ran = Rfstage(c.args);
    EXPECT_EQ(ran.status, 2) << c.err;
    EXPECT_EQ(ran.err, c.err);
    EXPECT_EQ(ran.out, "");
  }
}

// ---- --best ----------------------------------------------------------------------------

// The row of the inputs `row` shows, computed again by the core: a fresh run through the
// program's own adapter (the core's calculation, its rows).
Row Recomputed(const std::string& program, const std::map<std::string, std::string>& shown) {
  // Reads the cell as a float before widening it, so the core is given the single-precision value
  // the text stands for. A header that is not in the row throws, so an input column cannot be
  // missed silently.
  const auto value = [&shown](std::string_view header) {
    return static_cast<double>(std::stof(shown.at(std::string(header))));
  };
  Rows rows;
  if (program == "mwstage") {
    const MwstageStages stages(MwstageTransistors({}));
    MwstageStages::Inputs in;
    // The transistor is applied first and the inputs afterwards, so values from the row win over
    // anything that comes with the transistor. The `number` cell counts from 1 and the axis from
    // 0, hence the subtraction.
    stages.TransistorAxis({static_cast<std::size_t>(value("number")) - 1}).apply(in, 0);
    for (const auto& q : mwstage::InputQuantities()) q.write(in.core, value(kit::Header(q)));
    stages.Render(in, stages.Calculate(in), rows);
  } else if (program == "hfstage") {
    const HfstageStages stages(HfstageTransistors({}));
    HfstageStages::Inputs in;
    stages.TransistorAxis({static_cast<std::size_t>(value("number")) - 1}).apply(in, 0);
    for (const auto& q : hfstage::InputQuantities()) q.write(in.core, value(kit::Header(q)));
    stages.Render(in, stages.Calculate(in), rows);
  } else {
    const MwmultModes modes;
    MwmultModes::Inputs in;
    // The parameter file is not read again: the mode is rebuilt from the row's own cells, which
    // shows that the row alone is enough to repeat the result.
    for (const auto& q : mwmult::InputQuantities().first(mwmult::kSetValues)) {
      q.write(in, value(kit::Header(q)));
    }
    modes.Render(in, modes.Calculate(in), rows);
  }
  return rows.rows.at(0);
}

// Any name other than the two stages gets mwmult's columns, in line with the last branch of
// Recomputed.
const std::vector<Column>& ColumnsOf(const std::string& program) {
  if (program == "mwstage") return MwstageColumns();
  if (program == "hfstage") return HfstageColumns();
  return MwmultColumns();
}

// One search and the reference it is measured against. `common` and `require` go to both runs;
// `coarse` goes only to the run with --best, `fine` only to the exhaustive one. Both ranges must
// have the same ends, or the two runs would answer different questions.
struct BestProblem {
  std::string program;
  std::vector<std::string> common;  // the inputs of both grids
  std::vector<std::string> coarse;  // the ranges of the search
  std::vector<std::string> fine;    // the same ranges, ten times denser
  std::string best;                 // "eta", "-PEX"
  std::vector<std::string> require;
};

// The best value per transistor of the fine grid, signed so that larger is better.
std::map<std::string, double> FineBest(const BestProblem& p, const std::string& header,
                                       double sign) {
  std::vector<std::string> args = {p.program};
  args.insert(args.end(), p.common.begin(), p.common.end());
  args.insert(args.end(), p.fine.begin(), p.fine.end());
  for (const std::string& r : p.require) args.insert(args.end(), {"--require", r});
  // Validity is asked for explicitly here, because a plain sweep also prints invalid rows and one
  // of them could set a mark that the search must not reach.
  args.insert(args.end(), {"--require", "valid", "--format", "csv"});
  const Ran ran = Rfstage(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  std::map<std::string, double> best;
  for (const auto& row : Records(ran.out)) {
    // Rows without a `number` column, as mwmult's, all fall into one group with an empty name.
    const std::string group = row.count("number") ? row.at("number") : "";
    // The sign turns a search for the smallest into one for the largest: for `-PEX`, losses of 3
    // and 2 become -3 and -2, and -2 wins.
    const double value = sign * std::stod(row.at(header));
    if (!best.count(group) || value > best[group]) best[group] = value;
  }
  return best;
}

// Whether the row meets the problem's requirements and is valid.
void ExpectMeets(const BestProblem& p, const Row& row, const std::string& shown) {
  const std::vector<Column>& columns = ColumnsOf(p.program);
  EXPECT_EQ(row[static_cast<std::size_t>(FindColumn(columns, "valid"))], Cell(true)) << shown;
  for (const std::string& text : p.require) {
    Requirement requirement;
    // On failure this assertion leaves only this helper; the caller goes on with its next row.
    ASSERT_TRUE(ParseRequirement(columns, text, &requirement).ok()) << text;
    EXPECT_TRUE(Holds(requirement, row)) << shown << ": " << text;
  }
}

// Runs the search on the coarse ranges and the sweep on the fine ones, then holds each row of the
// search to three tests: no worse than the fine grid for its transistor, the same value when the
// core computes it again, and all requirements met by that recomputed row.
void CheckBestProblem(const BestProblem& p) {
  std::vector<std::string> args = {p.program};
  args.insert(args.end(), p.common.begin(), p.common.end());
  args.insert(args.end(), p.coarse.begin(), p.coarse.end());
  for (const std::string& r : p.require) args.insert(args.end(), {"--require", r});
  args.insert(args.end(), {"--best", p.best, "--format", "csv"});
  const Ran ran = Rfstage(args);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto rows = Records(ran.out);
  const double sign = p.best.front() == '-' ? -1.0 : 1.0;
  const std::vector<Column>& columns = ColumnsOf(p.program);
  // The name given to --best may be a short form, so it is resolved to the header used in the CSV:
  // `-PEX` loses its minus and becomes PEX_W.
  const std::string header =
      columns[static_cast<std::size_t>(FindColumn(columns, p.best.substr(sign < 0 ? 1 : 0)))].name;
  const std::map<std::string, double> fine = FineBest(p, header, sign);
  // A transistor with no acceptable point must be absent from both results. This is an assertion
  // because the lookup by group below throws when the group is missing.
  ASSERT_EQ(rows.size(), fine.size()) << ran.out;
  for (const auto& row : rows) {
    const std::string group = row.count("number") ? row.at("number") : "";
    const std::string shown = p.program + " " + group + " " + p.best;
    const double value = sign * std::stod(row.at(header));
    // No tolerance is allowed. The coarse points of the problems below also lie on their fine
    // grids, so a search that merely returned its best coarse point could tie at most, and only
    // where the optimum falls on that point.
    EXPECT_GE(value, fine.at(group)) << shown << ": the fine grid found better";
    EXPECT_EQ(row.at("best"), "refined") << shown;
    const Row again = Recomputed(p.program, row);
    // Exact equality: the printed inputs must carry enough digits to give back the floats that
    // were used, and the printed result must be the core's own value, not one interpolated during
    // the refinement.
    EXPECT_EQ(again[static_cast<std::size_t>(FindColumn(columns, header))],
              Cell(std::stof(row.at(header))))
        << shown << ": the core gives another value";
    ExpectMeets(p, again, shown);
  }
}

TEST(BestCommand, AtLeastAsGoodAsAFineGridAndConfirmedByTheCore) {
  const std::vector<std::string> at400 = {"--freq", "4e8", "--power", "10"};
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The fine ranges have the same ends with many more points. In the first problem 20:40:5 steps
  // by 5 V and 20:40:401 by 0.05 V. The set covers one and two free ranges, one and several
  // transistors, and both directions of search.
  const BestProblem problems[] = {
      {"mwstage",
       with({"--transistor", "11"}, at400),
       {"--supply", "20:40:5"},
       {"--supply", "20:40:401"},
       "eta",
       {"reserves>=1"}},
      {"mwstage",
       with({"--transistor", "11,12,4"}, at400),
       {"--supply", "20:40:6", "--bias", "-1:1:5"},
       {"--supply", "20:40:101", "--bias", "-1:1:41"},
       "eta",
       {"reserves>=1"}},
      {"mwstage",
       with({"--transistor", "11,12"}, at400),
       {"--supply", "20:40:6", "--bias", "-1:1:5"},
       {"--supply", "20:40:101", "--bias", "-1:1:41"},
       "-PEX",
       {"reserves>=1", "eta>0.6"}},
      {"hfstage",
       {"--transistor", "1,8", "--freq", "28e6", "--power", "40"},
       {"--angle", "60:120:7", "--supply", "20:30:5"},
       {"--angle", "60:120:121", "--supply", "20:30:41"},
       "eta",
       {"no-check"}},
      {"mwmult",
       {"--file", kDoubler},
       {"--set", "PN=2:7:6", "--set", "Q=40:100:7"},
       {"--set", "PN=2:7:51", "--set", "Q=40:100:61"},
       "NK",
       {"no-stop"}},
      {"mwmult",
       {"--file", kDoubler},
       {"--set", "Q=40:100:7"},
       {"--set", "Q=40:100:601"},
       "-PP",
       {"no-stop"}},
  };
  for (const BestProblem& p : problems) CheckBestProblem(p);
}

TEST(BestCommand, SaysWhichPointItIsAndHowManyWereComputed) {
  const Ran ran = Rfstage({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                           "--supply", "20,25,30", "--best", "eta", "--format", "csv"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto rows = Records(ran.out);
  ASSERT_EQ(rows.size(), 1u);
  // A list is not refined: the grid point stands, one of the three computed.
  EXPECT_EQ(rows[0].at("best"), "grid");
  EXPECT_EQ(rows[0].at("points"), "3");
  // The reference is an ordinary sweep over the same list: sorted by eta, its first row must have
  // the supply that the search chose.
  const Ran each = Rfstage({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                            "--supply", "20,25,30", "--sort", "eta", "--format", "csv"});
  EXPECT_EQ(rows[0].at("U0_V"), Records(each.out).at(0).at("U0_V"));
}

TEST(BestCommand, OneRowOverallAndTheSmallestWithAMinus) {
  const std::vector<std::string> grid = {"mwstage", "--transistor", "11,12,4", "--freq",
                                         "4e8",     "--power",      "10",      "--supply",
                                         "20,28",   "--format",     "csv"};
  std::vector<std::string> overall = grid;
  overall.insert(overall.end(), {"--best", "-PEX", "--overall"});
  const Ran ran = Rfstage(overall);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto rows = Records(ran.out);
  ASSERT_EQ(rows.size(), 1u);
  // Three transistors times two supplies: with --overall the count covers the points of all the
  // transistors, not only those of the winner.
  EXPECT_EQ(rows[0].at("points"), "6");
  std::vector<std::string> sorted = grid;
  sorted.insert(sorted.end(), {"--sort", "-PEX", "--require", "valid"});
  // The cells can be compared as text because the supplies are a list, which is not refined, so
  // both runs print the same grid point.
  EXPECT_EQ(rows[0].at("PEX_W"), Records(Rfstage(sorted).out).at(0).at("PEX_W"));
}

TEST(BestCommand, NoPointMeetsTheRequirementsIsOneLineAndNoRow) {
  const Ran ran = Rfstage({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                           "--supply", "20:30:11", "--best", "eta", "--require", "eta>0.99",
                           "--require", "reserves>=1", "--format", "csv"});
  // Finding nothing is an answer, not an error: the status stays 0, the reason goes to the error
  // stream, and the output keeps its header so that a reader of the CSV still works. 20:30:11
  // gives the 11 rows counted in the message.
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.err,
            "rfstage: --best: no point meets the requirements; failed most often: eta>0.99 "
            "(11 of 11 rows)\n");
  const auto records = testing::ReadCsv(ran.out);
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(records->size(), 1u) << "the header alone";
}

TEST(BestCommand, TransistorsWithoutAPointAreCounted) {
  const Ran ran = Rfstage({"mwstage", "--transistor", "all", "--freq", "4e8", "--power", "10",
                           "--best", "eta", "--require", "eta>0.6", "--format", "csv"});
  EXPECT_EQ(ran.status, 0);
  const std::size_t rows = Records(ran.out).size();
  // At least one transistor must succeed; with none, the message would be the one about no point
  // at all, tested above.
  EXPECT_GT(rows, 0u);
  EXPECT_EQ(ran.err, "rfstage: --best: " + std::to_string(18 - rows) +
                         " of 18 transistors have no point that meets the requirements\n");
}

TEST(BestCommand, NotWithSortOrPlot) {
  for (const char* other : {"--sort", "--plot"}) {
    const Ran ran = Rfstage({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                             "--best", "eta", other, "eta"});
    EXPECT_EQ(ran.status, 2) << other;
    EXPECT_EQ(ran.err, "rfstage: " + std::string(other) + ": not with --best\n");
  }
  // The reverse dependency: --overall without --best is refused, and the message must name the
  // option it needs.
  const Ran overall =
      Rfstage({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--overall"});
  EXPECT_EQ(overall.status, 2);
  EXPECT_NE(overall.err.find("--best"), std::string::npos) << overall.err;
}

// A stop signal during the search: it ends at once, nothing written, the bar cleared, and
// rfstage ends by the signal. The points are slow (U0 raised a volt a calculation over a
// long way, some milliseconds each), so the search is still on when the signal comes.
TEST(BestCommand, AStopSignalEndsTheSearchCleanly) {
  // A child process inherits this limit, so no core file can be left behind by a run that ends by
  // a signal. It is not put back and also holds for later tests in this process.
  const struct rlimit no_core { 0, 0 };
  setrlimit(RLIMIT_CORE, &no_core);
  struct sigaction plain {
  }, kept;
  // An ignored signal stays ignored across exec. If the tests were started with SIGINT ignored,
  // rfstage would inherit that, so the default is set before the session starts and the former
  // action is put back after it.
  plain.sa_handler = SIG_DFL;
  sigaction(SIGINT, &plain, &kept);
  test_support::PtySession session(
      {RFSTAGE_BINARY, "mwstage", "--transistor", "1", "--freq", "4e9", "--power",
       "1e10:1e10:20000", "--supply", "1e-3", "--best", "eta", "--format", "csv"},
      true);
  sigaction(SIGINT, &kept, nullptr);
  ASSERT_TRUE(session.Started());
  // Waiting for the progress bar makes sure the signal arrives during the search and not while the
  // program is still starting.
  ASSERT_TRUE(session.ReadUntil(" points", 60'000)) << "no progress bar";
  session.Signal(SIGINT);
  const int status = session.Wait(60'000);
  // The process must die of the signal itself, not exit with a status of its own, so that a shell
  // or script that started it can tell it was interrupted.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(session.Piped(), "");
  const std::string& screen = session.Screen();
  // The sequence returns to the start of the line and erases it. It is four characters long, so
  // its last occurrence must start four before the end: nothing may be drawn after the bar is
  // cleared.
  EXPECT_EQ(screen.rfind("\r\033[K"), screen.size() - 4) << "the bar was left";
  EXPECT_EQ(Lines(screen), 0) << screen;
}

}  // namespace
}  // namespace rfstage
