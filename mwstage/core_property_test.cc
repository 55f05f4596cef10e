// The core against the program: for thousands of random typed sessions (a hand-typed
// transistor, one to three calculations with changes of U0, U4, F and P1 between them) the
// values of the core's outcomes, shown through the kit's number display, are the numbers the
// real mwstage prints, and its warnings and faults are the ones on the screen, in their place.
// The core and the program share their formulas, so this tests the printing of the values and
// the agreement of the two, not the formulas: a changed formula changes both alike. The
// formulas are tested by calculation_test.cc and warning_edges_test.cc.
//
// MWSTAGE_PROPERTY_SESSIONS sets the number of sessions (3000 by default).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/cp866.h"
#include "console/encoding.h"
#include "console/entry.h"
#include "console/number_display.h"
#include "mwstage/catalogue.h"
#include "mwstage/core.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunResult;
using test_support::ScratchDirectory;

namespace mwstage {
namespace {

using kit::operator""_cp866;

/// A session: the typed lines and the outcomes the core gives for them, in order.
struct Session {
  std::string input;                   ///< the typed lines
  std::vector<StageOutcome> outcomes;  ///< one per calculation the program gets to
};

/// Typed numbers, each read as the program reads it.
class Typist {
 public:
  explicit Typist(std::uint64_t seed) : dice_(seed) {}

  /// A log-uniform number between lo and hi with `digits` significant digits, typed.
  float Number(double lo, double hi, int digits = 5) {
    const double x =
        std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(dice_));
    return Type(Formatted(x, digits));
  }
  /// A uniform number between lo and hi, typed with three decimals.
  float Uniform(double lo, double hi) {
    return Type(Formatted(std::uniform_real_distribution<double>(lo, hi)(dice_), 3));
  }
  /// Types `text` as a line and returns the number the program holds for it.
  float Type(const std::string& text) {
    input_ += text + "\n";
    const kit::NumberEntry entry = kit::ReadMicrowaveNumber(text);
    EXPECT_EQ(entry.verdict, kit::NumberVerdict::Accepted) << text;
    return entry.value;
  }
  /// Types a line that is not a number.
  void Line(const std::string& text) { input_ += text + "\n"; }
  /// True with probability p.
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(dice_) < p; }
  /// A whole number from 0 to n - 1.
  int Below(int n) { return static_cast<int>(dice_() % static_cast<std::uint64_t>(n)); }

  const std::string& input() const { return input_; }

 private:
  static std::string Formatted(double x, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*G", digits, x);
    return text;
  }
  std::mt19937_64 dice_;
  std::string input_;
};

/// The 23 typed numbers of the manual entry, in the order of its prompts.
using P = TransistorParameters;
kit::Single P::*const kPromptOrder[] = {&P::F1, &P::R1, &P::R2, &P::R3, &P::C1,    &P::C2,
                                        &P::C3, &P::L1, &P::L2, &P::L3, &P::H,     &P::T,
                                        &P::U1, &P::U2, &P::U4, &P::U3, &P::P2,    &P::S1,
                                        &P::F2, &P::K1, &P::P3, &P::U0, &P::scheme};

/// A random session, and what the core computes for it.
Session MakeSession(std::uint64_t seed) {
  Typist typist(seed);
  float F = typist.Chance(0.01) ? typist.Type("0") : typist.Number(5E7, 9E9, 4);
  float P1 = typist.Chance(0.01) ? typist.Type("0") : typist.Number(0.05, 60, 3);
  typist.Line("3");  // the manual entry: any transistor
  typist.Line("T" + std::to_string(seed));
  const TransistorRecord& record = CatalogueRecord(1 + typist.Below(kCatalogueSize));
  const TransistorParameters base = ParametersOf(record);
  TransistorParameters t;
  const int zeroed = typist.Chance(0.05) ? typist.Below(23) : -1;
  for (int i = 0; i < 23; ++i) {
    kit::Single P::*field = kPromptOrder[i];
    const float value = base.*field;
    if (i == zeroed) {
      t.*field = typist.Type("0");
    } else if (field == &P::U4) {
      t.*field = typist.Chance(0.5) ? typist.Type("0") : typist.Uniform(-3, 1);
    } else if (field == &P::scheme) {
      t.*field = typist.Chance(0.05) ? typist.Type("3") : typist.Type(value == 2 ? "2" : "1");
    } else if (field == &P::U3 || typist.Chance(0.4)) {
      t.*field = typist.Number(value / 2 + 1E-30, value * 2 + 1E-30);
    } else {
      char text[40];
      std::snprintf(text, sizeof text, "%.9G", static_cast<double>(value));
      t.*field = typist.Type(text);
    }
  }
  Session session;
  CarriedState carried;
  const int calculations = 1 + typist.Below(3);
  for (int c = 0; c < calculations; ++c) {
    if (c > 0) {
      switch (typist.Below(3)) {
        case 0:  // the same data again
          break;
        case 1:  // action 4: a new supply and bias, then the review
          typist.Line("4");
          t.U0 = typist.Number(3, 60, 3);
          t.U4 = typist.Chance(0.5) ? typist.Type("0") : typist.Uniform(-3, 1);
          break;
        default:  // action 3: new F and P1, then method 4, the review
          typist.Line("3");
          F = typist.Number(5E7, 9E9, 4);
          P1 = typist.Number(0.05, 60, 3);
          typist.Line("4");
          break;
      }
    }
    typist.Line("1");  // calculate
    const StageOutcome outcome = StageCalculation({t, F, P1, carried});
    session.outcomes.push_back(outcome);
    if (outcome.fault) break;
    typist.Line("1");  // the pause
    t = outcome.transistor;
    carried = outcome.carried();
  }
  typist.Line("5");
  session.input = typist.input();
  return session;
}

std::string Terminal(std::string_view cp866) { return kit::ToTerminal(cp866); }

/// The report lines whose numbers are the outcome's, with their values.
std::vector<std::pair<std::string_view, float>> ReportLines(const StageOutcome& o) {
  const StageResults& r = o.results;
  const ReportValues& v = o.report;
  return {
      {"     Выходная мощность     "_cp866, v.output_power},
      {"     Мощность возбуждения       "_cp866, r.PEX},
      {"     Коэффициент усиления       "_cp866, r.KP},
      {"     Потребляемая мощность      "_cp866, r.P0},
      {"     Мощность потерь            "_cp866, r.PD},
      {"     действия                   "_cp866, r.eta},
      {"    По напряжению на коллекторе "_cp866, v.collector_reserve},
      {"    По напряжению на базе       "_cp866, v.base_reserve},
      {"    По рассеиваемой мощности    "_cp866, v.dissipation_reserve},
      {"    корпуса транзистора (град)  "_cp866, v.case_temperature},
      {"     Напряжение питания         "_cp866, o.transistor.U0},
      {"     Амплитуда напряжения       "_cp866, r.UK},
      {"     Напряженность режима       "_cp866, v.regime_stress},
      {"     Амплитуда  тока            "_cp866, r.IK},
      {"     Постоянная сост. тока      "_cp866, r.IK0},
      {"     Активная сост. нагрузки    "_cp866, r.RN},
      {"     Реактивная сост.нагрузки   "_cp866, r.XN},
      {"     Напряжение смещения        "_cp866, o.transistor.U4},
      {"     Амплитуда тока возбужд.    "_cp866, r.IB},
      {"     Угол отсечки               "_cp866, r.theta},
      {"     Активная составл. Zвх      "_cp866, r.RIN},
      {"     Реактивная составл.Zвх     "_cp866, r.XIN},
  };
}

/// The label of the report line of a fault.
std::string FaultLabel(ReportLine line) {
  switch (line) {
    case ReportLine::OutputPower: return std::string("     Выходная мощность     "_cp866);
    case ReportLine::CollectorReserve: return std::string("    По напряжению на коллекторе "_cp866);
    case ReportLine::BaseReserve: return std::string("    По напряжению на базе       "_cp866);
    case ReportLine::DissipationReserve:
      return std::string("    По рассеиваемой мощности    "_cp866);
    case ReportLine::CaseTemperature: return std::string("    корпуса транзистора (град)  "_cp866);
    case ReportLine::RegimeStress: return std::string("     Напряженность режима       "_cp866);
  }
  return "";
}

/// The warnings as the screen shows them after the heading.
std::string WarningBlock(const StageOutcome& o) {
  std::string block;
  for (const Warning w : o.warnings()) {
    block += Terminal(WarningText(w));
    if (w != Warning::SelfExcitation) {
      block += "\n";
    } else if (!(o.fault && o.fault->place == FaultPlace::SelfExcitationLabel)) {
      block += Terminal(kit::MicrowaveDisplay(o.RST));
    }
  }
  return block;
}

/// Checks one calculation's part of the screen; returns what differs, or nothing.
std::string CheckCalculation(const StageOutcome& o, const std::string& part) {
  const std::string heading = Terminal(
      o.scheme == Scheme::CommonEmitter ? " ,ОБЩИЙ ЭМИТТЕР, F="_cp866 : " ,ОБЩАЯ БАЗА, F="_cp866);
  if (part.compare(0, heading.size(), heading) != 0) return "heading of the other connection";
  const std::size_t after_heading = part.find('\n') + 1;
  const std::string warnings = WarningBlock(o);
  if (part.compare(after_heading, warnings.size(), warnings) != 0) {
    return "warnings: expected [" + Escaped(warnings) + "]";
  }
  std::string error;
  if (o.fault) {
    error = Terminal(kit::ErrorText(o.fault->number)) + " in module MWSTAGE at address " +
            std::string(o.fault->step.view()) + "\n";
    const std::size_t at = part.find(error);
    if (at == std::string::npos) return "no error display " + Escaped(error);
    std::string before;
    switch (o.fault->place) {
      case FaultPlace::Calculation: before = warnings; break;
      case FaultPlace::SelfExcitationLabel: before = warnings; break;
      case FaultPlace::Report: before = Terminal(FaultLabel(o.fault->line)); break;
    }
    before += "\n";  // the error display always ends the line first
    if (at < before.size() || part.compare(at - before.size(), before.size(), before) != 0) {
      return "the error display is not right after [" + Escaped(before) + "]";
    }
    if (o.fault->place != FaultPlace::Report && at != after_heading + before.size()) {
      return "the error display is not right after the warnings";
    }
  }
  for (const auto& [label, value] : ReportLines(o)) {
    const std::string shown = Terminal(label);
    const std::size_t at = part.find(shown);
    if (at == std::string::npos) {
      if (o.fault) continue;  // the report stopped before this line
      return "no line " + Escaped(shown);
    }
    const std::size_t from = at + shown.size();
    const std::string number = part.substr(from, part.find('\n', from) - from);
    if (number != Terminal(kit::MicrowaveDisplay(value))) {
      if (o.fault && o.fault->place == FaultPlace::Report && label == FaultLabel(o.fault->line)) {
        continue;  // the error display stands there instead
      }
      return "after " + Escaped(shown) + ": [" + number + "], the core's [" +
             kit::MicrowaveDisplay(value) + "]";
    }
  }
  return "";
}

/// Checks a whole run against the session; returns what differs, or nothing.
std::string CheckRun(const Session& session, const RunResult& run) {
  const std::string name_marker = Terminal(" ,ОБЩ"_cp866);
  std::vector<std::size_t> starts;
  for (std::size_t at = run.out.find(name_marker); at != std::string::npos;
       at = run.out.find(name_marker, at + 1)) {
    starts.push_back(at);
  }
  if (starts.size() != session.outcomes.size()) {
    return std::to_string(starts.size()) + " calculations on the screen, the core made " +
           std::to_string(session.outcomes.size());
  }
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : run.out.size();
    const std::string why =
        CheckCalculation(session.outcomes[i], run.out.substr(starts[i], end - starts[i]));
    if (!why.empty()) return "calculation " + std::to_string(i + 1) + ": " + why;
  }
  const bool faulted = session.outcomes.back().fault.has_value();
  if (!run.exited || run.status != (faulted ? 255 : 0)) return "ended with " + run.Ending();
  return "";
}

TEST(CoreAgainstProgram, ValuesWarningsAndFaultsAreThoseOnTheScreen) {
  const char* count_text = std::getenv("MWSTAGE_PROPERTY_SESSIONS");
  const std::size_t count = count_text != nullptr ? std::strtoull(count_text, nullptr, 10) : 3000;
  // The core runs on one thread at a time (the kit's step place is one for the process): the
  // sessions are made first, and only the programs run in parallel.
  std::vector<Session> sessions;
  for (std::size_t i = 0; i < count; ++i) sessions.push_back(MakeSession(1000 + i));
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> failures;
  std::size_t calculations = 0, faults = 0, warnings = 0;
  const auto worker = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      const Session& session = sessions[i];
      const ScratchDirectory directory;
      const RunResult run =
          RunProgram(RequestFor(MWSTAGE_PROGRAM, directory.path(), session.input));
      const std::string why = CheckRun(session, run);
      const std::lock_guard<std::mutex> lock(mutex);
      calculations += session.outcomes.size();
      faults += session.outcomes.back().fault.has_value();
      for (const StageOutcome& o : session.outcomes) warnings += o.warnings().size();
      if (!why.empty()) {
        const std::size_t tail = std::min<std::size_t>(run.out.size(), 700);
        failures.push_back("seed " + std::to_string(1000 + i) + ": " + why +
                           "\ntyped: " + Escaped(session.input) +
                           "\nscreen ends: " + Escaped(run.out.substr(run.out.size() - tail)));
      }
    }
  };
  std::vector<std::thread> threads;
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  for (unsigned k = 0; k < n; ++k) threads.emplace_back(worker);
  for (std::thread& thread : threads) thread.join();
  for (std::size_t k = 0; k < std::min<std::size_t>(failures.size(), 5); ++k) {
    ADD_FAILURE() << failures[k];
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << count << " sessions differ";
  std::printf("%zu sessions, %zu calculations, %zu warnings, %zu faults\n", count, calculations,
              warnings, faults);
}

}  // namespace
}  // namespace mwstage
