// rfstage match run as a process: the ports it designs for against the calculation's own
// rows, the networks it writes checked by the impedance seen through them, the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

#include "rfstage/network_response.h"
#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;

// Needs to stay above kPortCases, whose mwmult entry calls c_str() on it: namespace-scope objects
// in one source file are constructed from top to bottom, so in the other order that table would
// read a string not yet built.
const std::string kDoubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";

// Takes the arguments by value, so putting the program's path in front leaves the caller's vector
// as it was; the tests go on using theirs.
Ran Tool(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args, "", "", environment);
}

// The CSV of a run as records keyed by header.
std::vector<std::map<std::string, std::string>> Records(const std::string& csv) {
  const auto records = testing::ReadCsv(csv);
  // EXPECT and not ASSERT, because ASSERT returns void and this function has a result. Unreadable
  // or empty CSV therefore ends in an empty list, and a caller that goes on with .at(0) gets an
  // exception, not a bad read.
  EXPECT_TRUE(records.has_value()) << csv;
  std::vector<std::map<std::string, std::string>> rows;
  if (!records || records->empty()) return rows;
  for (std::size_t r = 1; r < records->size(); ++r) {
    std::map<std::string, std::string> row;
    // The header sets the number of columns, so a record needs at least as many cells as the
    // header. If two columns had the same name, the later cell would win.
    for (std::size_t c = 0; c < records->front().size(); ++c) {
      row[(*records)[0][c]] = (*records)[r][c];
    }
    rows.push_back(row);
  }
  return rows;
}

// std::stod throws on a text without a number, the empty one included. The loops over match rows
// therefore look at the note column before they read a value.
double Number(const std::string& text) { return std::stod(text); }

// One point of each program: the inputs, and where its ports' impedances are in its rows.
struct PortCase {
  const char* name;
  std::vector<std::string> inputs;  // after the program's name
  const char* r_in;                 // the input impedance's columns
  const char* x_in;
  const char* r_out;  // the output load's columns ("" for none)
  const char* x_out;
  bool parallel_load;              // the load is given as its parallel equivalent
  // A doubler's load sees twice the input frequency, hence 2.0 for mwmult; the two amplifier
  // programs have 1.0.
  double output_frequency_factor;  // the output's frequency over the input's
};

const PortCase kPortCases[] = {
    {"mwstage",
     {"mwstage", "--transistor", "1", "--freq", "4e8", "--power", "5"},
     "RIN_Ohm",
     "XIN_Ohm",
     "RN_Ohm",
     "XN_Ohm",
     false,
     1.0},
    {"hfstage",
     {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "10", "--angle", "90"},
     "RIN_Ohm",
     "XIN_Ohm",
     "RL_Ohm",
     "",
     false,
     1.0},
    {"mwmult",
     {"mwmult", "--file", kDoubler.c_str()},
     "R1_Ohm",
     "X1_Ohm",
     "RN_Ohm",
     "XN_Ohm",
     true,
     2.0},
};

// The impedance a row's port was designed to present, from the calculation's row.
std::complex<double> Expected(const PortCase& c, const std::map<std::string, std::string>& mode,
                              bool input) {
  // The input is matched by presenting its conjugate: a row with RIN 2 and XIN 8 gives the target
  // 2 - j8 Ohm.
  if (input) return {Number(mode.at(c.r_in)), -Number(mode.at(c.x_in))};
  const double r = Number(mode.at(c.r_out));
  const double x = std::string(c.x_out).empty() ? 0.0 : Number(mode.at(c.x_out));
  // A reactance of 0 stands for no reactive part. It has to be caught here, since the parallel
  // formula below would divide by zero.
  if (!c.parallel_load || x == 0.0) return {r, x};
  // Parallel to series form: R = 100 and X = 100 give 1 / (0.01 - j0.01) = 50 + j50 Ohm.
  return 1.0 / (1.0 / r + 1.0 / std::complex<double>(0, x));
}

// Runs the same point twice, plainly and through match. The plain run's row gives the expected
// targets; the match rows are gathered into ladders, which are then evaluated independently of the
// program that designed them.
TEST(MatchCommand, PortsAreTheCalculationsImpedancesAndEveryNetworkPresentsThem) {
  for (const PortCase& c : kPortCases) {
    SCOPED_TRACE(c.name);
    const Ran calculation = Tool(c.inputs);
    ASSERT_EQ(calculation.status, 0) << calculation.err;
    // The plain run is given no --format, so the test relies on its default output being CSV with
    // a header. at(0) throws if no row came back.
    const auto mode = Records(calculation.out).at(0);
    std::vector<std::string> args = {"match"};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    for (const char* extra : {"--q", "12", "--format", "csv"}) args.push_back(extra);
    const Ran match = Tool(args);
    ASSERT_EQ(match.status, 0) << match.err;
    std::map<std::string, std::vector<Component>> networks;  // port/network -> components
    std::map<std::string, std::complex<double>> targets;
    std::map<std::string, double> frequencies;
    for (const auto& row : Records(match.out)) {
      const bool input = row.at("port") == "input";
      ASSERT_TRUE(input || row.at("port") == "output");
      const std::complex<double> target{Number(row.at("R_Ohm")), Number(row.at("X_Ohm"))};
      const std::complex<double> expected = Expected(c, mode, input);
      // Both parts are measured against the size of the whole impedance, so a target with zero
      // reactance, such as hfstage's load, still has a usable tolerance.
      EXPECT_NEAR(target.real(), expected.real(), 1e-6 * std::abs(expected));
      EXPECT_NEAR(target.imag(), expected.imag(), 1e-6 * std::abs(expected));
      EXPECT_EQ(Number(row.at("R0_Ohm")), 50.0);
      // A refused form has a reason in place of a value. Leaving the loop here keeps the empty
      // value cell away from std::stod and the form out of the ladder map.
      if (!row.at("note").empty()) {  // a form that does not exist here
        EXPECT_TRUE(row.at("value").empty()) << row.at("note");
        continue;
      }
      const std::string key = row.at("port") + "/" + row.at("network");
      // Written again by each row of the same network, so the last row's target and frequency are
      // the ones used below.
      targets[key] = target;
      frequencies[key] = Number(row.at("frequency_Hz"));
      const bool inductor = row.at("element") == "L";
      EXPECT_EQ(row.at("unit"), inductor ? "H" : "F");
      networks[key].push_back(
          {row.at("placement") == "series" ? Placement::kSeries : Placement::kShunt,
           inductor ? ElementKind::kInductor : ElementKind::kCapacitor, Number(row.at("value"))});
      // Checked after the push, so positions must count 1, 2, 3 in row order. The ladder is
      // evaluated in that order, and a swapped row would change its impedance.
      EXPECT_EQ(networks[key].size(), std::stoul(row.at("position")));
      const double standard = Number(row.at("standard_value"));
      // Rounding to the nearest value by ratio stays well inside 20 %: the widest E12 step, 1.2 to
      // 1.5, is a factor of 1.25, so the error is at most sqrt(1.25), about 12 %.
      EXPECT_NEAR(standard, Number(row.at("value")), 0.2 * Number(row.at("value")));
      EXPECT_GT(Number(row.at("VSWR")), 1.0);
    }
    EXPECT_GE(networks.size(), 5u);  // at least one L form and the pi and T of each port
    // The input frequency's column is FV_Hz for mwmult and F_Hz for the other two. Building a
    // std::string makes this a comparison of text, not of pointers.
    const double f_in = Number(mode.at(c.name == std::string("mwmult") ? "FV_Hz" : "F_Hz"));
    for (const auto& [key, ladder] : networks) {
      SCOPED_TRACE(key);
      const bool input = key.starts_with("input");
      const double f = f_in * (input ? 1.0 : c.output_frequency_factor);
      EXPECT_NEAR(frequencies[key], f, 1e-6 * f);
      // The values as written are singles: the impedance through them is the target to a
      // few parts in a million.
      const std::complex<double> seen = ImpedanceAtTransistorEnd(ladder, frequencies[key], 50.0);
      EXPECT_LT(std::abs(seen - targets[key]), 1e-4 * std::abs(targets[key])) << seen;
    }
  }
}

TEST(MatchCommand, RefusesWhatIsNotOnePointOrNotANetworkOption) {
  // Has no --power on purpose: the cases bring their own, two of them with the several values that
  // must be refused.
  const std::vector<std::string> point = {"--transistor", "1", "--freq", "4e8"};
  const struct {
    std::vector<std::string> extra;
    const char* message;
  } cases[] = {
      {{"--power", "5:6:3"}, "--power: one value only"},
      {{"--power", "5,6"}, "--power: one value only"},
      {{"--power", "5", "--series", "E6"}, "\"E6\" is not a series"},
      {{"--power", "5", "--r0", "0"}, "--r0"},
      {{"--power", "5", "--q", "-1"}, "--q"},
      {{"--power", "5", "--sort", "eta"}, "--sort: not for a design"},
      {{"--power", "5", "--plot", "eta"}, "--plot: not for a design"},
      {{"--power", "5", "--output", "x.svg"}, "--output: match writes its rows to stdout"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"match", "mwstage"};
    args.insert(args.end(), point.begin(), point.end());
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Ran ran = Tool(args);
    // A refusal is exit status 2, the reason on stderr and nothing on stdout, so a caller reading
    // the rows doesn't take part of a design for a whole one.
    EXPECT_EQ(ran.status, 2) << c.message;
    EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
    EXPECT_TRUE(ran.out.empty()) << ran.out;
  }
  // Kept out of the table because --search stands in place of --transistor, which the shared point
  // already contains.
  const Ran search = Tool({"match", "mwstage", "--search", "--freq", "4e8", "--power", "5"});
  EXPECT_EQ(search.status, 2);
  EXPECT_NE(search.err.find("--search"), std::string::npos) << search.err;
  const Ran no_program = Tool({"match"});
  EXPECT_EQ(no_program.status, 2);
}

TEST(MatchCommand, AQBelowTheLNetworksIsRefusedInTheRowsOfPiAndT) {
  const Ran ran = Tool({"match", "mwstage", "--transistor", "1", "--freq", "4e8", "--power", "5",
                        "--q", "0.5", "--format", "csv"});
  // A Q that is too low refuses single networks, not the run: the status stays 0 and the L forms
  // are still designed.
  ASSERT_EQ(ran.status, 0) << ran.err;
  int refused = 0;
  for (const auto& row : Records(ran.out)) {
    if (row.at("network") != "pi" && row.at("network") != "T") continue;
    EXPECT_NE(row.at("note").find("is not above"), std::string::npos) << row.at("note");
    EXPECT_TRUE(row.at("value").empty());
    ++refused;
  }
  // A refused network takes one row, not one for each of its three elements, so two networks at
  // two ports make four.
  EXPECT_EQ(refused, 4);  // pi and T at both ports
}

TEST(MatchCommand, APointWithoutAModeIsOneLineSayingWhy) {
  for (const std::string format : {"csv", "jsonl"}) {
    const Ran ran =
        Tool({"match", "mwmult", "--file", kDoubler, "--set", "N=0", "--format", format});
    // A point with no mode is a result and not a usage error, so the status is 0 and the reason
    // travels in the row itself.
    EXPECT_EQ(ran.status, 0) << ran.err;
    const std::size_t lines =
        static_cast<std::size_t>(std::count(ran.out.begin(), ran.out.end(), '\n'));
    EXPECT_EQ(lines, format == "csv" ? 2u : 1u) << ran.out;  // (the header) and one row
    EXPECT_NE(ran.out.find("no mode: refused: N=0"), std::string::npos) << ran.out;
  }
}

}  // namespace
}  // namespace rfstage
