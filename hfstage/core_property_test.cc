// The core against the real program: for thousands of random typed inputs, the values of
// StageCalculation shown through the kit's HF number display equal what hfstage prints for
// the same typed lines (run as a process), calculation after calculation in one session; and
// a fault of a report value appears at its place on the screen. With HFSTAGE_AGAINST set to
// an earlier build of hfstage, the same sessions are also compared with it byte for byte.
// The core and the program share their formulas, so this tests the printing of the values and
// the agreement of the two, not the formulas: a changed formula changes both alike (only the
// comparison with an earlier build would see it). The formulas are tested by
// calculation_test.cc and report_values_test.cc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp866.h"
#include "console/encoding.h"
#include "console/entry.h"
#include "console/number_display.h"
#include "hfstage/catalogue.h"
#include "hfstage/core.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunResult;
using test_support::ScratchDirectory;

namespace hfstage {
namespace {

using kit::operator""_cp866;
using kit::Single;

/// The message lines of the six checks, by check number; the screen names the check.
// clang-format off
constexpr std::string_view kCheckLines[] = {
    "ТРАНЗИСТОР НЕ ПОДХОДИТ!!!!!!"_cp866,
    "НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ НА КОЛЛЕКТОРЕ !!!"_cp866,
    "НЕДОПУСТИМЫЙ ТОК КОЛЛЕКТОРА !!!"_cp866,
    "НЕДОПУСТИМАЯ РАССЕИВАЕМАЯ МОЩНОСТЬ НА КОЛЛЕКТОРЕ !"_cp866,
    "НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ !"_cp866,
    "НЕДОПУСТИМЫЙ ТОК БАЗЫ !!!"_cp866,
};
// clang-format on

/// The number display of `x` without its sign blank and its trailing blank.
std::string Shown(float x) {
  const std::string text = kit::HighFrequencyDisplay(x);
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

/// The error display's line for a fault.
std::string ErrorLine(const Fault& fault) {
  return "Error" + kit::HighFrequencyDisplay(static_cast<float>(static_cast<int>(fault.number))) +
         " at pgm-ctr:" + std::string(fault.step.view());
}

/// What the screen of a session comes to, for the comparison: per calculation the report's
/// numbers in order, or "check k", and the error line at the end of a fault.
std::vector<std::string> ExpectedDigest(const StageInputs& inputs, const StageOutcome& outcome) {
  std::vector<std::string> digest;
  if (outcome.fault && outcome.fault->place == FaultPlace::Calculation) {
    digest.push_back(ErrorLine(*outcome.fault));
    return digest;
  }
  if (outcome.failed_check != LimitCheck::None) {
    digest.push_back("check " + std::to_string(static_cast<int>(outcome.failed_check)));
    return digest;
  }
  const StageResults& r = outcome.results;
  const ReportValues& v = outcome.report;
  // clang-format off
  const float lines[] = {
      v.output_power, r.PEX, r.KP, r.P0, r.PD, r.eta, v.collector_voltage_reserve,
      v.collector_current_reserve, v.base_voltage_reserve, v.base_current_reserve,
      v.dissipation_reserve, inputs.transistor.E, r.UK, v.regime_stress, r.IK, r.IK0, r.RL,
      r.EB, r.IB, inputs.T, r.RIN, r.XIN,
  };
  // clang-format on
  for (int line = 1; line <= 22; ++line) {
    if (outcome.fault && static_cast<int>(outcome.fault->line) == line) {
      digest.push_back(ErrorLine(*outcome.fault));
      return digest;
    }
    digest.push_back(Shown(lines[line - 1]));
  }
  return digest;
}

/// The program's screen in CP866, as the build that speaks UTF-8 also has it.
std::string ScreenBytes(const RunResult& run) {
  if (!kit::TerminalIsUtf8()) return run.out;
  std::string cp866;
  EXPECT_TRUE(kit::Utf8ToCp866(run.out, &cp866));
  return cp866;
}

/// Whether `token` is a number as the display writes it.
bool IsNumber(std::string_view token) {
  return !token.empty() && token.find_first_not_of("0123456789.E+-") == std::string_view::npos &&
         token.find_first_of("0123456789") != std::string_view::npos;
}

/// The same digest read off the program's screen: the numbers of the report's value lines,
/// the check messages, the error line.
std::vector<std::string> ScreenDigest(const std::string& screen) {
  std::vector<std::string> digest;
  bool in_report = false;
  std::size_t at = 0;
  while (at < screen.size()) {
    std::size_t end = screen.find('\n', at);
    if (end == std::string::npos) end = screen.size();
    const std::string line = screen.substr(at, end - at);
    at = end + 1;
    if (line.starts_with("Error")) {
      digest.push_back(line);
      continue;
    }
    for (int k = 0; k < 6; ++k) {
      if (line == kCheckLines[k]) digest.push_back("check " + std::to_string(k + 1));
    }
    if (line.starts_with("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ"_cp866)) in_report = true;
    if (line.starts_with("******** РАСЧЕТ ОКОНЧЕН"_cp866)) in_report = false;
    if (!in_report || line.starts_with("? ")) continue;
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos) continue;
    const std::size_t first = line.find_last_of(" ", last);
    const std::string token = line.substr(first + 1, last - first);
    if (IsNumber(token)) digest.push_back(token);
  }
  return digest;
}

/// A random session: the typed lines, and the digest its screen must come to.
class RandomSession {
 public:
  /// A session drawn from `seed`.
  explicit RandomSession(unsigned seed) : random_(seed) {
    Conditions();
    typed_ += "3\n";  // manual entry
    Type("T");
    inputs_.TITLE = "T";
    const TransistorValues& base = CatalogueEntry(Pick(1, kCatalogueSize)).values;
    TransistorValues& t = inputs_.transistor;
    t = base;
    for (Single TransistorValues::*value : kAllValues) {
      // More room for the limits, so that many calculations reach the report.
      const bool limit =
          std::find(std::begin(kLimits), std::end(kLimits), value) != std::end(kLimits);
      Enter(&(t.*value), base.*value * (limit ? 2 * Factor(3) : Factor(2)));
    }
    Pauses(2);
    typed_ += "1\n";
    const int calculations = Pick(1, 5);
    for (int k = 1; Calculate() && k < calculations; ++k) NextInputs();
    if (!ended_) typed_ += "5\n";
  }

  /// The typed lines.
  const std::string& typed() const { return typed_; }
  /// The digest the screen must come to.
  const std::vector<std::string>& expected() const { return expected_; }
  /// Whether a fault ends the session (exit status 255), else it ends normally (0).
  bool ends_in_fault() const { return ended_; }
  /// Calculations in the session.
  int calculations() const { return calculations_; }
  /// Calculations that passed every check.
  int reports() const { return reports_; }

 private:
  // clang-format off
  static constexpr Single TransistorValues::*kAllValues[] = {
      &TransistorValues::F1, &TransistorValues::R3, &TransistorValues::R2, &TransistorValues::C0,
      &TransistorValues::C1, &TransistorValues::C,  &TransistorValues::L,  &TransistorValues::L1,
      &TransistorValues::I6, &TransistorValues::B,  &TransistorValues::I9, &TransistorValues::U0,
      &TransistorValues::U3, &TransistorValues::E1, &TransistorValues::P3, &TransistorValues::S1,
      &TransistorValues::F2, &TransistorValues::K1, &TransistorValues::P4, &TransistorValues::E,
  };
  // clang-format on
  // clang-format off
  static constexpr Single TransistorValues::*kLimits[] = {
      &TransistorValues::I6, &TransistorValues::I9, &TransistorValues::U0, &TransistorValues::U3,
      &TransistorValues::P3,
  };
  // clang-format on

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  /// A factor between 1/spread and spread, evenly on a log scale; now and then 0, a sign
  /// change or a factor far out, where the faults are.
  float Factor(float spread) {
    const int odd = Pick(1, 200);
    if (odd == 1) return 0.0f;
    if (odd == 2) return -1.0f;
    if (odd == 3) return 1E-30f;
    if (odd == 4) return 1E30f;
    const float log = std::log(spread);
    return std::exp(std::uniform_real_distribution<float>(-log, log)(random_));
  }

  /// Types a line.
  void Type(const std::string& line) { typed_ += line + "\n"; }

  /// Types `wanted` as a number and stores in `value` what the program reads from it.
  void Enter(Single* value, long double wanted) {
    char text[48];
    std::snprintf(text, sizeof text, "%.8LG", wanted);
    const kit::NumberEntry entry = kit::ReadHighFrequencyNumber(text);
    if (entry.verdict != kit::NumberVerdict::Accepted) {
      Type("0");
      *value = Single(0.0f);
      return;
    }
    Type(text);
    *value = Single(entry.value);
  }

  /// The pause answers, whatever they are.
  void Pauses(int count) {
    for (int k = 0; k < count; ++k) Type(std::to_string(Pick(0, 9)));
  }

  /// F, P1 and T near the typical mode of the base record, T from 10 to 180 degrees.
  void Conditions() {
    const TransistorValues& base = CatalogueEntry(Pick(1, kCatalogueSize)).values;
    Enter(&inputs_.F, base.F2 * Factor(3));
    Enter(&inputs_.P1, base.P4 * Factor(2) / 2);
    Enter(&inputs_.T, std::uniform_real_distribution<float>(10, 180)(random_) * Factor(1.01f));
  }

  /// The calculation as the core gives it; false when its fault ends the session.
  bool Calculate() {
    ++calculations_;
    const StageOutcome outcome = StageCalculation(inputs_);
    inputs_.previous = outcome.results;
    for (const std::string& token : ExpectedDigest(inputs_, outcome)) expected_.push_back(token);
    if (outcome.fault) {
      // A fault after the report's pause comes after its answer.
      if (outcome.fault->place == FaultPlace::Report &&
          outcome.fault->line >= ReportLine::SupplyVoltage) {
        Pauses(1);
      }
      ended_ = true;
      return false;
    }
    if (outcome.failed_check == LimitCheck::None) {
      ++reports_;
      Pauses(1);
    }
    return true;
  }

  /// New conditions (action 3, then method 4), new E and C (action 4), or the same again.
  void NextInputs() {
    switch (Pick(1, 3)) {
      case 1:
        Type("3");
        Conditions();
        Type("4");
        break;
      case 2: {
        Type("4");
        TransistorValues& t = inputs_.transistor;
        Enter(&t.E, t.E * Factor(1.5f));
        Enter(&t.C, t.C * Factor(1.5f));
        Pauses(2);
        Type("1");
        break;
      }
      default: Type("1"); break;
    }
  }

  std::mt19937 random_;
  StageInputs inputs_;
  std::string typed_;
  std::vector<std::string> expected_;
  bool ended_ = false;
  int calculations_ = 0;
  int reports_ = 0;
};

TEST(CorePropertyTest, CoreValuesEqualWhatTheProgramPrints) {
  constexpr int kSessions = 2000;
  // HFSTAGE_AGAINST=OLD_BINARY also runs every session through an earlier build of the
  // program and expects the same screen, error output and ending byte for byte.
  const char* against = std::getenv("HFSTAGE_AGAINST");
  ScratchDirectory directory;
  int calculations = 0, reports = 0;
  for (unsigned seed = 1; seed <= kSessions; ++seed) {
    const RandomSession session(seed);
    const RunResult run = RunProgram(RequestFor(HFSTAGE_BINARY, directory.path(), session.typed()));
    ASSERT_TRUE(run.exited) << "seed " << seed << ": " << run.Ending();
    EXPECT_EQ(run.status, session.ends_in_fault() ? 255 : 0) << "seed " << seed;
    const std::vector<std::string> screen = ScreenDigest(ScreenBytes(run));
    ASSERT_EQ(screen, session.expected()) << "seed " << seed << "\n" << Escaped(session.typed());
    if (against != nullptr) {
      const RunResult old = RunProgram(RequestFor(against, directory.path(), session.typed()));
      EXPECT_TRUE(old.out == run.out && old.err == run.err && old.Ending() == run.Ending())
          << "seed " << seed << " differs from " << against;
    }
    calculations += session.calculations();
    reports += session.reports();
  }
  std::printf("%d sessions, %d calculations, %d reports\n", kSessions, calculations, reports);
  // The sessions must reach the report often, not only the first faults and checks.
  EXPECT_GE(reports, kSessions / 2);
}

/// The typed lines of a session that enters the worked example's record by hand at output
/// power P1 with some of its twenty values replaced, runs one calculation and answers the
/// report's pause.
std::string HandTyped(const std::string& P1,
                      const std::vector<std::pair<int, std::string>>& replaced) {
  const char* values[] = {"2E8",  ".5",  ".01", "120E-12", "34E-12", "285E-11", "3E-9",
                          "3E-9", "30",  "30",  ".5",      "70",     "4",       ".7",
                          "100",  "2.5", "3E7", "13.4",    "75",     "28"};
  std::string typed = "3E7\n" + P1 + "\n90\n3\nX\n";
  for (int k = 0; k < 20; ++k) {
    std::string value = values[k];
    for (const auto& [index, text] : replaced) {
      if (index == k) value = text;
    }
    typed += value + "\n";
  }
  return typed + "1\n1\n1\n1\n5\n";
}

// A report value's fault ends the program after the lines before it and before its label.
TEST(CorePropertyTest, AReportFaultAppearsBeforeTheLabelOfItsLine) {
  const struct {
    const char* name;
    std::string P1;
    std::vector<std::pair<int, std::string>> replaced;
    std::string tail;
  } cases[] = {
      // F1 = 3E38, C0 = C1 = 0, C = 1E30, L = 0, E1 = 0: XCE and UB are 0, U3 / UB faults.
      {"U3 / UB",
       "50",
       {{0, "3E38"}, {3, "0"}, {4, "0"}, {5, "1E30"}, {6, "0"}, {13, "0"}},
       std::string("    По току ноллектора           11.67274951934814 \n"_cp866) +
           "\nError 11  at pgm-ctr:RP09\n"},
      // E = 1E-30 with S1 = 1E38 and generous limits: U0 / (UK + E) is beyond the singles.
      {"U0 / (UK + E)",
       "1E-25",
       {{8, "1E6"}, {10, "1E5"}, {11, "1E10"}, {12, "1E7"}, {15, "1E38"}, {19, "1E-30"}},
       std::string("РЕЗЕРВЫ ТРАНЗИСТОРА *********** \n"_cp866) + "\nError 6  at pgm-ctr:RP07\n"},
  };
  ScratchDirectory directory;
  for (const auto& c : cases) {
    const RunResult run =
        RunProgram(RequestFor(HFSTAGE_BINARY, directory.path(), HandTyped(c.P1, c.replaced)));
    EXPECT_EQ(run.status, 255) << c.name;
    const std::string screen = ScreenBytes(run);
    ASSERT_GE(screen.size(), c.tail.size()) << c.name;
    EXPECT_EQ(Escaped(screen.substr(screen.size() - c.tail.size())), Escaped(c.tail)) << c.name;
  }
}

}  // namespace
}  // namespace hfstage
