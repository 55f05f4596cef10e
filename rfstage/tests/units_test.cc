// Engineering units and what fits a terminal: values typed with an SI prefix and their unit,
// the gain in decibels and the efficiency in percent, the fault in words, the columns chosen
// with --columns, the report of one point and, on a terminal, the table of the key columns.
// The program's behaviour is tested as a process (statuses, exact stderr lines, goldens);
// the functions with logic of their own are tested alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "rfstage/column_choice.h"
#include "rfstage/fault_words.h"
#include "rfstage/number_text.h"
#include "rfstage/report_format.h"
#include "rfstage/terminal_layout.h"
#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"
#include "rfstage/unit_text.h"
#include "rfstage/writers.h"
#include "tests/support/pty_session.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;

// Input file of the mwmult runs; --set then changes single quantities of it. RFSTAGE_SOURCE_DIR is
// fixed at build time, so the tests do not depend on the directory they are run from.
const std::string kDoubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";

// Runs the built program as a child process and returns its status, stdout and stderr. args is
// taken by value because the program's path is put in front of it. stdout is captured and is no
// terminal, so without --format the program writes CSV.
Ran Tool(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args);
}

// The cells of `column` in the CSV `csv`, joined by ","; a note when there is none.
std::string CellsOf(const std::string& csv, const std::string& column) {
  const auto records = testing::ReadCsv(csv);
  // Problems come back as text in brackets, so that the caller's comparison with the expected
  // cells fails and shows the reason instead of an empty string.
  if (!records || records->empty()) return "(no CSV)";
  const std::vector<std::string>& header = records->front();
  const auto at = std::find(header.begin(), header.end(), column);
  if (at == header.end()) return "(no column " + column + ")";
  const auto index = static_cast<std::size_t>(at - header.begin());
  std::string cells;
  // Record 0 is the header. A sweep of three points gives for example "3e+08,4e+08,5e+08", so one
  // comparison settles the values, the number and the order of the rows.
  for (std::size_t i = 1; i < records->size(); ++i) {
    if (i > 1) cells += ",";
    cells += index < (*records)[i].size() ? (*records)[i][index] : "(short row)";
  }
  return cells;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, so line ends count in a golden comparison. A file
  // that cannot be opened yields an empty string, which then differs from the expected text.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The characters (UTF-8 lead bytes) of the longest line of `text`.
std::size_t WidestLine(const std::string& text) {
  std::size_t widest = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline cuts at the line feed and leaves the carriage return of a CRLF line end, which takes
    // no column on the screen.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto size = static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
      // A UTF-8 continuation byte has the form 10xxxxxx; leaving those out counts each character
      // once. The degree sign, two bytes long, counts as 1.
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    widest = std::max(widest, size);
  }
  return widest;
}

// Compares `text` with the golden file `name`; RFSTAGE_UPDATE_GOLDEN=1 writes it anew.
void ExpectGolden(const std::string& name, const std::string& text) {
  const std::string path = std::string(RFSTAGE_SOURCE_DIR) + "/rfstage/tests/golden/" + name;
  // The presence of the variable decides, not its value. The temporary stream closes at the end of
  // its statement, so the file is complete when it is read back below and an updating run compares
  // the text with itself.
  if (std::getenv("RFSTAGE_UPDATE_GOLDEN") != nullptr)
    std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(text, ReadFile(path)) << name;
}

// ---- Values typed with a prefix and a unit ----

/// One typed value of an option and what it gives.
struct SpellingCase {
  const char* name;               ///< what the case shows
  std::vector<std::string> args;  ///< the whole command line after "rfstage"
  std::string column;             ///< empty: refused; else the CSV column read
  std::string shows;              ///< the exact stderr of a refusal, or the cells
};

// GoogleTest finds this function by argument-dependent lookup and prints a failing case by its
// name in place of the bytes of the struct.
void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

// Builds a complete mwstage command around one option under test. --freq and --power get a default
// unless they are the option tested, which would otherwise be given twice: Mw("--freq", "400M")
// has --power 10 and no 4e8.
std::vector<std::string> Mw(const std::string& option, const std::string& value) {
  std::vector<std::string> args = {"mwstage", "--transistor", "11", "--format", "csv"};
  if (option != "--freq") args.insert(args.end(), {"--freq", "4e8"});
  if (option != "--power") args.insert(args.end(), {"--power", "10"});
  args.insert(args.end(), {option, value});
  return args;
}

// The counterpart for hfstage. Just --angle has a default that steps aside; transistor, frequency
// and power are fixed, so this helper is for options other than those.
std::vector<std::string> Hf(const std::string& option, const std::string& value) {
  std::vector<std::string> args = {"hfstage", "--transistor", "1",        "--freq", "3e7",
                                   "--power", "50",           "--format", "csv"};
  if (option != "--angle") args.insert(args.end(), {"--angle", "90"});
  args.insert(args.end(), {option, value});
  return args;
}

// The file supplies the other quantities of mwmult, so one assignment such as RB=1.5k is enough
// for a case.
std::vector<std::string> Set(const std::string& assignment) {
  return {"mwmult", "--file", kDoubler, "--format", "csv", "--set", assignment};
}

// Builds the whole stderr of a refusal, line feed included, because the test compares it exactly.
// For an assignment the option text carries the quantity too, as in "--set N".
std::string Refused(const std::string& option, const std::string& text, const std::string& why) {
  return "rfstage: " + option + ": \"" + text + "\" " + why + "\n";
}

// Tail of the message for a suffix that is neither prefix nor unit. It spells out m and M because
// confusing them is no error: 400mHz is taken as 0.4 Hz.
const std::string kHzAfterPrefix =
    " is not Hz after an SI prefix (f p n u \u00b5 m k M G T; m milli, M mega)";

// clang-format off
const SpellingCase kSpellings[] = {
    // A prefix alone, or with the quantity's unit: the exact decimal times the prefix.
    {"mega", Mw("--freq", "400M"), "F_Hz", "4e+08"},
    {"mega_hertz", Mw("--freq", "400MHz"), "F_Hz", "4e+08"},
    {"giga_hertz_with_a_fraction", Mw("--freq", "2.5GHz"), "F_Hz", "2.5e+09"},
    {"kilo_with_an_exponent", Mw("--freq", "4e5k"), "F_Hz", "4e+08"},
    {"a_prefix_at_both_ends_of_a_range", Mw("--freq", "300MHz:0.5G:3"), "F_Hz",
     "3e+08,4e+08,5e+08"},
    {"a_list_in_units", Mw("--freq", "300M,400MHz"), "F_Hz", "3e+08,4e+08"},
    {"milli_is_lower_case", Mw("--freq", "400mHz"), "F_Hz", "0.4"},
    {"watts", Mw("--power", "10W"), "P1_W", "10"},
    {"milliwatts", Mw("--power", "500mW"), "P1_W", "0.5"},
    {"volts", Mw("--supply", "28V"), "U0_V", "28"},
    {"a_minus_sign_and_a_prefix", Mw("--bias", "-500mV"), "U4_V", "-0.5"},
    {"degrees", Hf("--angle", "90deg"), "T_deg", "90"},
    {"the_degree_sign", Hf("--angle", "120\u00b0"), "T_deg", "120"},
    {"pico_alone", Hf("--capacitance", "65p"), "C_F", "6.5e-11"},
    {"pico_farad", Hf("--capacitance", "65pF"), "C_F", "6.5e-11"},
    {"nano_farad", Hf("--capacitance", "2.85nF"), "C_F", "2.85e-09"},
    {"micro_as_u", Hf("--capacitance", "0.01uF"), "C_F", "1e-08"},
    {"micro_sign", Hf("--capacitance", "0.01\u00b5F"), "C_F", "1e-08"},
    {"femto_is_lower_case_f", Hf("--capacitance", "2f"), "C_F", "2e-15"},
    {"kilo_ohm", Set("RB=1.5kOhm"), "RB_Ohm", "1500"},
    {"ohm_in_lower_case", Set("RB=1.5kohm"), "RB_Ohm", "1500"},
    {"ohm_sign", Set("RB=1.5k\u03a9"), "RB_Ohm", "1500"},
    {"kilo_alone", Set("RB=1.5k"), "RB_Ohm", "1500"},
    {"henry", Set("L1=1nH"), "L1_H", "1e-09"},
    {"siemens", Set("SG=800mS"), "SG_S", "0.8"},
    {"degrees_celsius", Set("T=60C"), "T_C", "60"},
    {"a_prefix_on_a_whole_number", Set("N=0.002k"), "N", "2"},
    // The single nearest to the exact decimal: as the plain exponent gives it.
    {"no_rounding_before_the_single", Mw("--freq", "0.1GHz"), "F_Hz", "1e+08"},
    // Another unit, or no unit where the quantity has none.
    {"watts_for_a_frequency", Mw("--freq", "10W"), "",
     Refused("--freq", "10W", "is in W, not in Hz")},
    {"farads_for_a_frequency", Mw("--freq", "65pF"), "",
     Refused("--freq", "65pF", "is in F, not in Hz")},
    {"hertz_for_a_power", Mw("--power", "10MHz"), "",
     Refused("--power", "10MHz", "is in Hz, not in W")},
    {"ohms_for_an_angle", Hf("--angle", "90Ohm"), "",
     Refused("--angle", "90Ohm", "is in Ohm, not in deg")},
    {"a_unit_in_a_range", Mw("--freq", "1e8:1GHz:2,3"), "",
     "rfstage: --freq: a list of ranges is not a value; give a list or a range\n"},
    {"a_wrong_unit_at_a_range_end", Mw("--freq", "300MHz:1W:3"), "",
     Refused("--freq", "1W", "is in W, not in Hz")},
    {"a_unit_for_a_count", Set("N=2W"), "", Refused("--set N", "2W", "is in W; this quantity has no unit")},
    // Spellings that are no prefix and unit: SI's case, no blank, no unknown prefix.
    {"hertz_in_lower_case", Mw("--freq", "400Mhz"), "",
     Refused("--freq", "400Mhz", "is not a number in Hz: \"Mhz\"" + kHzAfterPrefix)},
    {"mega_in_lower_case_hertz", Mw("--freq", "400mhz"), "",
     Refused("--freq", "400mhz", "is not a number in Hz: \"mhz\"" + kHzAfterPrefix)},
    {"hertz_in_capitals", Mw("--freq", "400MHZ"), "",
     Refused("--freq", "400MHZ", "is not a number in Hz: \"MHZ\"" + kHzAfterPrefix)},
    {"an_unknown_prefix", Mw("--freq", "4E"), "",
     "rfstage: --freq: \"4E\" is not a number\n"},
    {"exa_is_not_taken", Mw("--freq", "1PHz"), "",
     Refused("--freq", "1PHz", "is not a number in Hz: \"PHz\"" + kHzAfterPrefix)},
    {"two_prefixes", Mw("--freq", "1kMHz"), "",
     Refused("--freq", "1kMHz", "is not a number in Hz: \"kMHz\"" + kHzAfterPrefix)},
    {"a_blank_before_the_unit", Mw("--freq", "400 MHz"), "",
     "rfstage: --freq: \"400 MHz\" is not a number\n"},
    {"a_prefix_without_a_number", Mw("--freq", "MHz"), "",
     "rfstage: --freq: \"MHz\" is not a number\n"},
    {"an_unknown_prefix_of_a_count", Set("N=2x"), "",
     Refused("--set N", "2x", "is not a number: \"x\" is not an SI prefix (f p n u \u00b5 m k M G T)")},
    {"beyond_the_single_after_the_prefix", Mw("--freq", "1e30T"), "",
     "rfstage: --freq: \"1e30T\" is beyond the single-precision range\n"},
    {"a_fraction_after_the_prefix", Set("N=2.5k2"), "", "rfstage: --set N: \"2.5k2\" is not a number\n"},
};
// clang-format on

class SpellingTest : public ::testing::TestWithParam<SpellingCase> {};

// A spelling that is taken must leave stderr empty; a refused one must print its message and
// nothing on stdout, so a reader of the output gets no partial result. In a range each end has its
// own prefix and unit: 300MHz:0.5G:3 runs 3e8, 4e8, 5e8.
TEST_P(SpellingTest, IsTakenAsItsValueOrRefusedInOneLineWithStatusTwo) {
  const SpellingCase& c = GetParam();
  const Ran ran = Tool(c.args);
  if (c.column.empty()) {
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, c.shows);
    EXPECT_EQ(ran.out, "");
  } else {
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    // The cells are compared as text, so a value that is off by one rounding shows: 0.1GHz must
    // print 1e+08.
    EXPECT_EQ(CellsOf(ran.out, c.column), c.shows);
  }
}

INSTANTIATE_TEST_SUITE_P(Units, SpellingTest, ::testing::ValuesIn(kSpellings),
                         [](const ::testing::TestParamInfo<SpellingCase>& param) {
                           // The case name becomes the last part of the test's name. GoogleTest
                           // wants these names unique and free of blanks and punctuation, which is
                           // why the names in kSpellings are joined with underscores.
                           return std::string(param.param.name);
                         });

// TakeUnit works on the text and does no arithmetic on the number itself: the prefix is added to
// the exponent, so 4e2M has 2 + 6 and becomes 4e8, and -1.5E-3k has -3 + 3 and becomes -1.5e0. The
// decimal stays exact until it is read as a single. Without a prefix the digits pass unchanged, as
// from 10W to 10.
TEST(TakeUnit, FoldsThePrefixIntoTheExponentOfTheDecimalText) {
  const struct {
    const char* typed;
    // The unit the quantity is measured in. With kNone a prefix is still taken, as the case ending
    // in the micro sign shows.
    kit::Unit unit;
    const char* decimal;
  } cases[] = {
      {"400M", kit::Unit::kHertz, "400e6"},   {"400MHz", kit::Unit::kHertz, "400e6"},
      {"4e2M", kit::Unit::kHertz, "4e8"},     {"-1.5E-3k", kit::Unit::kNone, "-1.5e0"},
      {"65pF", kit::Unit::kFarad, "65e-12"},  {"10W", kit::Unit::kWatt, "10"},
      {"28", kit::Unit::kVolt, "28"},         {"1e", kit::Unit::kVolt, "1e"},
      {"90\u00b0", kit::Unit::kDegree, "90"}, {".5\u00b5", kit::Unit::kNone, ".5e-6"},
  };
  for (const auto& c : cases) {
    const UnitReading reading = TakeUnit(c.typed, c.unit);
    // An empty reason means that the suffix was accepted, not that the number is good: "1e" comes
    // back as typed, with its unfinished exponent left to whoever reads the decimal.
    EXPECT_EQ(reading.reason, "") << c.typed;
    EXPECT_EQ(reading.decimal, c.decimal) << c.typed;
  }
}

// ---- The gain in decibels and the efficiency in percent ----

TEST(DerivedColumns, KpInDecibelsAndEtaInPercentFollowTheirColumns) {
  // "all" takes the 18 catalogue records, so one run checks the derived columns over many gains.
  // With the header that makes 19 records, and record i of the CSV is catalogue number i.
  const Ran ran = Tool({"mwstage", "--transistor", "all", "--freq", "400MHz", "--power", "10W",
                        "--columns", "name,KP,KP_dB,eta,eta_pct", "--format", "csv"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto records = testing::ReadCsv(ran.out);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 19u);
  EXPECT_EQ(records->front(), (std::vector<std::string>{"name", "KP", "KP_dB", "eta", "eta_pct"}));
  for (std::size_t i = 1; i < records->size(); ++i) {
    const std::vector<std::string>& row = (*records)[i];
    const float kp = ParseSingle(row[1]).value;
    // The logarithm is taken in long double from the printed KP and rounded to single once, at the
    // end; the cell has to match this to the last digit.
    const float db = static_cast<float>(10.0L * std::log10(static_cast<long double>(kp)));
    EXPECT_EQ(row[2], SingleText(db)) << row[0];
    // The percent is the efficiency's decimal with its point moved two places.
    const float eta = ParseSingle(row[3]).value;
    // Appending e2 to the cell 0.6056113 gives 0.6056113e2, which reads as 60.56113. This shifts
    // the decimal itself, where 100.0f * eta would round a second time. It relies on an eta cell
    // written without an exponent.
    EXPECT_EQ(ParseSingle(row[4]).value, ParseSingle(row[3] + "e2").value) << row[0];
    // A coarser check by plain multiplication: one part in ten thousand of the percentage leaves
    // room for the rounding of the product.
    EXPECT_NEAR(ParseSingle(row[4]).value, 100.0f * eta, 1e-4f * std::fabs(100.0f * eta));
  }
  // Record 11: KP 2.5337744 is 4.037679 dB, eta 0.6056113 is 60.56113 %.
  EXPECT_EQ((*records)[11], (std::vector<std::string>{"11-2Т934Б", "2.5337744", "4.037679",
                                                      "0.6056113", "60.56113"}));
}

// value returns false when the quantity is undefined for its input, and true with the result
// written. The logarithm has no finite value at 0 and no real one below it, while 100 gives 10 *
// log10(100) = 20.
TEST(DerivedColumns, AGainOfZeroOrBelowHasNoDecibelsAndJsonSaysNull) {
  float db = 0.0f;
  const DerivedQuantity& kp_db = DerivedQuantities()[0];
  // The entry is taken by position, so this stops the test if the order of the table changes,
  // before another quantity's function is called.
  ASSERT_EQ(kp_db.header, "KP_dB");
  EXPECT_FALSE(kp_db.value(0.0f, &db));
  EXPECT_FALSE(kp_db.value(-2.0f, &db));
  EXPECT_TRUE(kp_db.value(100.0f, &db));
  EXPECT_EQ(db, 20.0f);
  const Ran ran = Tool({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                        "--columns", "KP_dB,eta_pct", "--format", "json"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  // The exact text also fixes the layout: an object on a line of its own, keys in the order asked
  // for, numbers without quotes.
  EXPECT_EQ(ran.out, "[\n{\"KP_dB\":4.037679,\"eta_pct\":60.56113}\n]\n");
}

TEST(DerivedColumns, MwmultsEfficiencyIsItsNk) {
  const Ran ran =
      Tool({"mwmult", "--file", kDoubler, "--set", "PN=4", "--columns", "NK,eta_pct,KP,gain_dB"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "NK,eta_pct,KP,KP_dB\r\n0.4114885,41.14885,6.25513,7.9623632\r\n");
}

// ---- The fault in words ----

TEST(FaultWords, OneTableOfTheKitsErrorNumbers) {
  // Three of these words appear again in the rows of the next test; the words for OutOfData are
  // checked here alone.
  EXPECT_EQ(FaultWords(kit::ErrorNumber::DivisionByZero), "division by zero");
  EXPECT_EQ(FaultWords(kit::ErrorNumber::Overflow), "overflow");
  EXPECT_EQ(FaultWords(kit::ErrorNumber::IllegalFunctionCall), "invalid operation");
  EXPECT_EQ(FaultWords(kit::ErrorNumber::OutOfData), "catalogue number");
}

TEST(FaultWords, EveryProgramsFaultRowCarriesTheFaultInWordsAfterItsStep) {
  // A fault of the calculation is a result and not a failure of the program: the run ends with
  // status 0, and its row says which error occurred at which step. In these rows 11 goes with
  // division by zero, 6 with overflow and 5 with invalid operation.
  const struct {
    std::vector<std::string> args;
    std::string header;  // error, step and the words
    std::string cells;   // their cells
  } cases[] = {
      {{"mwstage", "--transistor", "11", "--freq", "0", "--power", "10"}, "error,step,fault",
       "11,CE01,division by zero"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "1e38"}, "error,step,fault",
       "6,CE03,overflow"},
      {{"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--angle", "0"},
       "error,step,fault", "11,ST04,division by zero"},
      {{"mwmult", "--file", kDoubler, "--set", "PN=1e30"}, "error,step,error_text",
       "5,step 5 (voltage utilisation),invalid operation"},
      {{"mwmult", "--file", kDoubler, "--set", "RK=0"}, "error,step,error_text",
       "11,step 5 (voltage utilisation),division by zero"},
  };
  for (const auto& c : cases) {
    // "error_text" names the words in the rows of every program.
    std::vector<std::string> args = c.args;
    // One request serves the three programs though their headers differ: mwstage and hfstage
    // answer error_text with a column headed fault, mwmult with one headed error_text.
    args.insert(args.end(), {"--format", "csv", "--columns", "error,step,error_text"});
    const Ran chosen = Tool(args);
    EXPECT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.out, c.header + "\r\n" + c.cells + "\r\n") << args[1];
    // Without --columns the words follow the step in every row.
    const Ran all = Tool(c.args);
    EXPECT_EQ(all.status, 0) << all.err;
    const std::size_t line_end = all.out.find("\r\n");
    // The commas on both sides make the match cover whole headers, and the search is confined to
    // the first line. They also require a column before error and another after the words.
    EXPECT_NE(all.out.substr(0, line_end).find("," + c.header + ","), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("," + c.cells + ","), std::string::npos) << all.out;
  }
}

// ---- --columns ----

TEST(Columns, ChooseAndOrderByHeaderSymbolAliasAndAll) {
  // The list mixes the kinds of name: gain and efficiency are aliases, F is the symbol of F_Hz,
  // P0_W a full header. The columns come out in the order typed and under their headers.
  const Ran ran = Tool({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                        "--format", "csv", "--columns", "gain,F,name,P0_W,efficiency"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "KP,F_Hz,name,P0_W,eta\r\n2.5337744,4e+08,11-2Т934Б,16.512241,0.6056113\r\n");
  const Ran all = Tool({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                        "--format", "csv", "--columns", "KP_dB,all"});
  const Ran plain =
      Tool({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "csv"});
  ASSERT_EQ(all.status, 0) << all.err;
  const std::string kp_db = "KP_dB,";
  EXPECT_EQ(all.out.substr(0, kp_db.size()), kp_db);
  // "all" stands for the columns of the plain output, so after the leading "KP_dB," the header has
  // to go on exactly as in the run without --columns.
  EXPECT_EQ(all.out.substr(kp_db.size(), plain.out.find("\r\n")),
            plain.out.substr(0, plain.out.find("\r\n")));
}

TEST(Columns, ASymbolWithAnUnderscoreIsItsHeaderWithoutTheUnit) {
  // U0_used leads to U0_used_V and U0 to U0_V: an underscore inside a symbol must not be taken for
  // the start of a unit, nor a short symbol for the beginning of a longer one.
  const Ran mw = Tool({"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10",
                       "--supply", "28", "--columns", "U0_used,U0,Tcase", "--format", "csv"});
  EXPECT_EQ(mw.err, "");
  EXPECT_EQ(mw.out, "U0_used_V,U0_V,Tcase_C\r\n28,28,70.3521\r\n");
  const Ran mwmult =
      Tool({"mwmult", "--file", kDoubler, "--amplitude", "2.5A", "--columns", "IN_typed,IN"});
  EXPECT_EQ(mwmult.err, "");
  // The header line alone is compared, since the point is that IN_typed and IN lead to two
  // separate columns.
  EXPECT_TRUE(mwmult.out.starts_with("IN_typed_A,IN_A\r\n")) << mwmult.out;
}

TEST(Columns, SortAndPlotKeepEveryColumnOfTheRows) {
  // The sort key eta is not among the columns shown. The rows come out as 12, 11, 10 and not in
  // the order typed, so the sorting has to see the full rows before the columns are cut down.
  const Ran ran = Tool({"mwstage", "--transistor", "10,11,12", "--freq", "4e8", "--power", "10",
                        "--format", "csv", "--columns", "number", "--sort", "eta"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "number\r\n12\r\n11\r\n10\r\n");
}

TEST(Columns, UnknownOrRepeatedNamesAreUsageErrors) {
  // The cases break different rules. An alias and its header are one column, so gain,KP is a
  // repetition. KP_dB needs KP, which the rows of a search do not have. match and sheet design one
  // point and refuse the option as a whole; for sheet the message is about the columns and not
  // about the unusable output path.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--columns", "KP,etta"},
       "rfstage: --columns: no quantity \"etta\" in the rows of this command; did you mean eta?\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--columns", "KPdb"},
       "rfstage: --columns: no quantity \"KPdb\" in the rows of this command; did you mean "
       "KP_dB?\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--columns", "gain,KP"},
       "rfstage: --columns: KP is named twice\n"},
      {{"mwstage", "--search", "--freq", "4e8", "--power", "10", "--columns", "name,KP_dB"},
       "rfstage: --columns: KP_dB is computed from KP, which the rows of this command do not "
       "have\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--columns", ""},
       "rfstage: --columns: no value given\n"},
      {{"match", "mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--columns",
        "KP"},
       "rfstage: --columns: not for a design of one point\n"},
      {{"sheet", "mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--columns",
        "KP", "--output", "/nonexistent/sheet.html"},
       "rfstage: --columns: not for a design of one point\n"},
      {{"catalogue", "hfstage", "--columns", "nmae,F2"},
       "rfstage: --columns: no quantity \"nmae\" in the rows of this command; did you mean "
       "name?\n"},
  };
  for (const auto& c : cases) {
    const Ran ran = Tool(c.args);
    // A usage error ends with status 2 and an empty stdout, unlike the calculation faults above,
    // which end with 0 and a row.
    EXPECT_EQ(ran.status, 2) << c.err;
    EXPECT_EQ(ran.err, c.err);
    EXPECT_EQ(ran.out, "");
  }
}

// ---- The report of one point ----

TEST(Report, EngineeringTextMovesThePointToAPrefix) {
  // The digits stay those of the shortest decimal and just the point moves: 0.115629286 A becomes
  // 115.629286 mA. The prefix leaves one to three digits before the point, so -2.5e-4 V is -250
  // uV. Below the smallest prefix the number drops under one: 1e-17 F is 0.01 fF. A value without
  // a unit keeps its plain form, 0.001 and not a bare milli.
  const struct {
    float value;
    const char* unit;
    const char* text;
  } cases[] = {
      {4e8f, "Hz", "400 MHz"},
      {6.5e-11f, "F", "65 pF"},
      {16.512241f, "W", "16.512241 W"},
      {0.115629286f, "A", "115.629286 mA"},
      {0.1f, "W", "100 mW"},
      {-2.5e-4f, "V", "-250 uV"},
      {1500.0f, "Ohm", "1.5 kOhm"},
      {2e13f, "Hz", "20 THz"},
      {1e-17f, "F", "0.01 fF"},
      {0.0f, "W", "0 W"},
      {90.0f, "deg", "90 deg"},
      {70.3521f, "C", "70.3521 \u00b0C"},
      {2.5337744f, "", "2.5337744"},
      {1e-3f, "", "0.001"},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineeringText(c.value, c.unit), c.text) << c.text;
}

TEST(Report, OnePointAtEightyColumns) {
  const Ran mw = Tool({"mwstage", "--transistor", "11", "--freq", "400MHz", "--power", "10W",
                       "--format", "report"});
  ASSERT_EQ(mw.status, 0) << mw.err;
  // The limit is counted in characters, not bytes, because part names such as 11-2Т934Б hold
  // Cyrillic letters. The golden file then fixes the text itself.
  EXPECT_LE(WidestLine(mw.out), kReportWidth);
  ExpectGolden("mwstage-11.report", mw.out);
  // A failed check, a long text of its own line, and the columns chosen.
  const Ran hf = Tool({"hfstage", "--transistor", "1", "--freq", "30MHz", "--power", "50W",
                       "--angle", "60deg,90deg", "--format", "report", "--columns",
                       "name,T,check,KP,KP_dB,eta_pct,fault"});
  ASSERT_EQ(hf.status, 0) << hf.err;
  EXPECT_LE(WidestLine(hf.out), kReportWidth);
  ExpectGolden("hfstage-angles.report", hf.out);
}

// ---- A terminal ----

// Runs rfstage on a terminal of 80 columns (with $COLUMNS saying otherwise, which the window
// size overrides); its screen with the terminal's line ends made plain.
std::string OnATerminal(const std::vector<std::string>& args, bool stdout_to_pipe = false,
                        std::string* piped = nullptr) {
  // The child inherits the environment, so the variable is set before the session is created and
  // removed after the wait, or later tests would see it. With stdout_to_pipe the program's stdout
  // goes to a pipe instead of the terminal, and piped receives what came through.
  setenv("COLUMNS", "132", 1);
  std::vector<std::string> argv = args;
  argv.insert(argv.begin(), RFSTAGE_BINARY);
  test_support::PtySession session(argv, stdout_to_pipe);
  const int status = session.Wait(10000);
  unsetenv("COLUMNS");
  // The session hands back a raw wait status, so WIFEXITED has to hold before WEXITSTATUS means
  // anything. On a failure the screen is printed, as it holds the program's message.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << session.Screen();
  std::string screen = session.Screen();
  // Erasing the carriage return leaves "at" on the line feed that followed it, and the next search
  // goes on from there.
  for (std::size_t at = 0; (at = screen.find("\r\n", at)) != std::string::npos;) {
    screen.erase(at, 1);
  }
  if (piped != nullptr) *piped = session.Piped();
  return screen;
}

TEST(Terminal, ATableOfTheKeyColumnsThatFitEightyColumns) {
  // Three frequencies give three rows and so a table; a single row would be shown as a report.
  const std::string screen =
      OnATerminal({"mwstage", "--transistor", "11", "--freq", "300MHz:500MHz:3", "--power", "10"});
  EXPECT_LE(WidestLine(screen), 80u);
  ExpectGolden("mwstage-key-columns.terminal", screen);
  const std::string mwmult = OnATerminal({"mwmult", "--file", kDoubler, "--set", "PN=1,4"});
  EXPECT_LE(WidestLine(mwmult), 80u);
  // The same command with stdout captured writes CSV with the full set of columns, and its header
  // gives the total that the note must name.
  const Ran csv = Tool({"mwmult", "--file", kDoubler, "--set", "PN=1,4"});
  const auto records = testing::ReadCsv(csv.out);
  ASSERT_TRUE(records.has_value() && !records->empty());
  // The note counts the columns of the table's header line and those of the rows.
  std::istringstream header(mwmult.substr(0, mwmult.find('\n')));
  std::size_t shown = 0;
  // The headers hold no blanks, so reading word by word counts the columns shown. Both numbers of
  // the note are taken from the program's output, so the test need not change when a column is
  // added.
  for (std::string name; header >> name;) ++shown;
  EXPECT_TRUE(mwmult.ends_with("rfstage: " + std::to_string(shown) + " of " +
                               std::to_string(records->front().size()) +
                               " columns shown; --columns all or --format csv shows every one\n"))
      << mwmult;
}

TEST(Terminal, OneRowIsAReportAndSeveralRowsOfOnePointATable) {
  const std::string one =
      OnATerminal({"mwstage", "--transistor", "11", "--freq", "400MHz", "--power", "10W"});
  // The golden file is the one of the report test, so a single row on a terminal must look exactly
  // like --format report.
  EXPECT_EQ(one,
            ReadFile(std::string(RFSTAGE_SOURCE_DIR) + "/rfstage/tests/golden/mwstage-11.report"));
  // A search answers one frequency and one power with several rows, so it is the number of rows
  // that decides for a table, not the number of points typed.
  const std::string search = OnATerminal({"mwstage", "--search", "--freq", "4e8", "--power", "10"});
  EXPECT_TRUE(search.starts_with("name  ")) << search;
  EXPECT_TRUE(search.ends_with("columns shown; --columns all or --format csv shows every one\n"))
      << search;
}

TEST(Terminal, ColumnsOrAFormatGivenAreKeptAndAPipeGetsEveryColumn) {
  const std::string chosen = OnATerminal({"mwstage", "--transistor", "11", "--freq", "4e8:5e8:2",
                                          "--power", "10", "--columns", "F,KP"});
  // The exact text ends with the last row: no note about hidden columns follows when the columns
  // were chosen by the user. Each number is set on the right of 14 characters, with two blanks
  // between the columns.
  EXPECT_EQ(chosen,
            "          F_Hz              KP\n"
            "         4e+08       2.5337744\n"
            "         5e+08       1.6138312\n");
  std::string piped;
  // With stdout on a pipe the terminal stays empty, without even the note, and the pipe gets the
  // same bytes as a captured run without a terminal.
  const std::string screen = OnATerminal(
      {"mwstage", "--transistor", "11", "--freq", "4e8:5e8:2", "--power", "10"}, true, &piped);
  EXPECT_EQ(screen, "");
  const Ran plain = Tool({"mwstage", "--transistor", "11", "--freq", "4e8:5e8:2", "--power", "10"});
  EXPECT_EQ(piped, plain.out);
}

TEST(Terminal, KeyColumnsPutTheNameAndTheVaryingInputsFirst) {
  const std::vector<Column> columns = {
      {"number", ColumnKind::kWhole, {}},    {"name", ColumnKind::kText, {}},
      {"F_Hz", ColumnKind::kNumber, {}},     {"U0_V", ColumnKind::kNumber, {}},
      {"KP", ColumnKind::kNumber, {"gain"}}, {"eta", ColumnKind::kNumber, {}},
      {"fault", ColumnKind::kText, {}}};
  // An axis holds the option, the index of its column and the number of its values: --freq has one
  // value in column 2, --supply five in column 3. So U0_V varies and is taken right after the
  // name, while F_Hz, the same in each row, waits until the others have found room.
  const std::vector<AxisShape> axes = {{"--freq", 2, 1}, {"--supply", 3, 5}};
  // name 12, then 2 + 14 for each number, 2 + 12 for the fault.
  EXPECT_EQ(KeyColumns(columns, axes, 12), (std::vector<int>{1}));
  // The widths are the exact limits: 12 + 16 = 28 just admits U0_V, KP and eta bring it to 60, and
  // the fault needs 14 more, 74.
  EXPECT_EQ(KeyColumns(columns, axes, 28), (std::vector<int>{1, 3}));
  EXPECT_EQ(KeyColumns(columns, axes, 60), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(KeyColumns(columns, axes, 74), (std::vector<int>{1, 3, 4, 5, 6}));
  // With room to spare F_Hz is in as well, and it stands at its place in the row: the indices come
  // back in column order, not in the order of choice. The column "number" is left out even here.
  EXPECT_EQ(KeyColumns(columns, axes, 1000), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Terminal, TheNarrowTableCutsALongTextAtItsColumnsWidth) {
  const std::vector<Column> columns = {{"stop", ColumnKind::kText, {}},
                                       {"KP", ColumnKind::kNumber, {}}};
  // The choice picks columns 0 and 1 of a full row. Clipping is off until it is asked for, so the
  // first Choose passes the 25 characters of the text on whole.
  ColumnChoice choice = ChoiceOf(columns, {0, 1});
  const Row row = {std::string("ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ"), 2.5f};
  Row chosen;
  choice.Choose(row, &chosen);
  EXPECT_EQ(std::get<std::string>(chosen[0]), "ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ");
  // With clipping on, 11 characters are kept and the ellipsis takes the twelfth. The count goes by
  // characters because a Cyrillic letter takes two bytes, and a cut by bytes could fall inside
  // one.
  choice.clip_texts = true;
  choice.Choose(row, &chosen);
  EXPECT_EQ(std::get<std::string>(chosen[0]), "ЗАДАЙТЕ МЕН\u2026");  // 12 characters
  // A number stays whole: cut short, it would read as another value.
  EXPECT_EQ(std::get<float>(chosen[1]), 2.5f);
  choice.Choose({std::string("ЗАДАЙТЕ МЕНЬ"), 1.0f}, &chosen);
  EXPECT_EQ(std::get<std::string>(chosen[0]), "ЗАДАЙТЕ МЕНЬ");  // 12 fit as they are
}

}  // namespace
}  // namespace rfstage
