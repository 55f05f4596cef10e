// The core against the program: for a few thousand random parameter sets, the real mwmult
// (run as a process on a parameter file that holds the same singles) prints what the core's
// outcome shows through the report's number fields: the report lines, the amplitude
// question with its IN, the stop messages, the refusals and the mathematical errors.
// The core and the program share their formulas, so this tests the printing of the values and
// the agreement of the two, not the formulas: a changed formula changes both alike. The
// formulas are tested by core_test.cc, to the last bit of the worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "console/cp866.h"
#include "console/encoding.h"
#include "mwmult/core.h"
#include "mwmult/number_fields.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunResult;
using test_support::ScratchDirectory;

using mwmult::Complete;
using mwmult::DialogueField;
using mwmult::MathErrorText;
using mwmult::ModeResults;
using mwmult::Outcome;
using mwmult::ParameterSet;
using mwmult::Prepare;
using mwmult::RealField;
using mwmult::RefusalText;
using mwmult::Status;
using kit::operator""_cp866;

namespace {

constexpr int kSessions = 2500;

/// The report labels and units, as the program prints them (the report's own table).
struct Line {
  std::string_view label;
  kit::Single ModeResults::*value;
  std::string_view unit;
};

// clang-format off
const Line kReportLines[] = {
    {"амплитуда коллекторного напряжения UK="_cp866, &ModeResults::UK, "(B)"_cp866},
    {"амплитуда тока N-ой гармоники IN="_cp866, &ModeResults::IN, "(A)"_cp866},
    {"макс.значение импульса тока коллектора IM="_cp866, &ModeResults::IM, "(A)"_cp866},
    {"пост.составляющая коллекторного тока IK="_cp866, &ModeResults::IK, "(A)"_cp866},
    {"амплитуда тока возбуждения IA="_cp866, &ModeResults::IA, "(A)"_cp866},
    {"пиковое напряжение на эмиттере UA="_cp866, &ModeResults::UA, "(B)"_cp866},
    {"напряжение смещения на базе UB="_cp866, &ModeResults::UB, "(B)"_cp866},
    {"сопр-e автосмещения в цепи эмиттера B="_cp866, &ModeResults::B, "(OM)"_cp866},
    {"активная составляющая входного сопр-я R1="_cp866, &ModeResults::R1, "(OM)"_cp866},
    {"реактивная составляющая входного сопр-я X1="_cp866, &ModeResults::X1, "(ОМ)"_cp866},
    {"коэффициент усиления по мощности KP="_cp866, &ModeResults::KP, ""_cp866},
    {"мощность возбуждения PV="_cp866, &ModeResults::PV, "(BT)"_cp866},
    {"мощность источника питания P0="_cp866, &ModeResults::P0, "(BT)"_cp866},
    {"К П Д NK="_cp866, &ModeResults::NK, ""_cp866},
    {"мощность рассеяния на коллекторе PP="_cp866, &ModeResults::PP, "(BT)"_cp866},
    {"акт. составляющая сопр-я в параллельном эквиваленте RN="_cp866, &ModeResults::RN, "(OM)"_cp866},
    {"реакт. составляющая сопро-я в паралл. эквиваленте XN="_cp866, &ModeResults::XN, "(OM)"_cp866},
};
// clang-format on

/// The bytes the terminal gets for a CP866 text (the UTF-8 build converts them).
std::string Screen(std::string_view cp866) { return kit::ToTerminal(cp866); }

/// A random parameter set: the illustration's values scaled by up to `spread` decades either
/// way, some signs flipped, some values zero, N from 0 to 4 and Q from 0 to 200 degrees.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  ParameterSet Next() {
    ParameterSet p;
    p.PN = Around(5.0f), p.U0 = Around(28.0f), p.FV = Around(2e9f), p.Q = Angle();
    p.H = Around(30.0f), p.U = Around(0.7f), p.SG = Around(1.5f), p.FG = Around(3e9f);
    p.C1 = Around(10e-12f), p.C2 = Around(100e-12f), p.RB = Around(1.0f), p.RA = Around(0.3f);
    p.RK = Around(2.0f), p.L1 = Around(1e-9f), p.L2 = Around(1e-9f), p.L3 = Around(0.5e-9f);
    p.IR = Around(3.0f), p.T = Around(60.0f);
    p.N = Chance(0.03) ? Uniform(-1, 5) : Uniform(1, 3);
    return p;
  }

  /// An amplitude to type when one is asked for: mostly enough for the load, sometimes not.
  float Amplitude(const ModeResults& m) {
    const float enough = static_cast<float>(m.UK / m.RP);
    if (Chance(0.1)) return Chance(0.5) ? -enough : 0.5f * enough;
    return static_cast<float>(enough *
                              (1.0 + std::uniform_real_distribution<double>(0, 3)(random_)));
  }

 private:
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  float Around(float typical) {
    if (Chance(0.01)) return 0.0f;
    const double decades = Chance(0.8) ? 0.3 : 3.0;
    const double scale =
        std::pow(10.0, std::uniform_real_distribution<double>(-decades, decades)(random_));
    const double sign = Chance(0.03) ? -1.0 : 1.0;
    return static_cast<float>(sign * typical * scale);
  }

  float Angle() {
    if (Chance(0.01)) return 0.0f;
    return static_cast<float>(std::uniform_real_distribution<double>(1, 200)(random_));
  }

  std::mt19937_64 random_;
};

/// The parameter file that holds exactly the singles of `p`.
std::string FileOf(const ParameterSet& p) {
  const struct {
    const char* name;
    float value;
  } reals[] = {{"PN", p.PN}, {"U0", p.U0}, {"FV", p.FV}, {"Q", p.Q},   {"H", p.H},   {"U", p.U},
               {"SG", p.SG}, {"FG", p.FG}, {"C1", p.C1}, {"C2", p.C2}, {"RB", p.RB}, {"RA", p.RA},
               {"RK", p.RK}, {"L1", p.L1}, {"L2", p.L2}, {"L3", p.L3}, {"IR", p.IR}, {"T", p.T}};
  std::string text = "&PARAMETERS N=" + std::to_string(p.N);
  for (const auto& real : reals) {
    char value[40];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(real.value));
    text += std::string("\n ") + real.name + "=" + value;
  }
  return text + " /\n";
}

/// What the program must print after its second pause, and on stderr, for the core's outcome.
struct Expected {
  std::string input = "\n\n";  ///< the typed lines: the two pauses, then the amplitudes
  std::string tail;            ///< the end of stdout
  std::string err;             ///< stderr
  int status = 0;              ///< exit status
};

Expected Expect(const ParameterSet& p, Generator& generator) {
  Expected e;
  Outcome outcome = Prepare(p);
  if (outcome.status == Status::AmplitudeKnown) {
    const ModeResults first = outcome.mode;
    std::optional<float> typed;
    for (int asked = 0;; ++asked) {
      outcome = Complete(p, first, typed);
      if (outcome.status != Status::SmallerAmplitude) break;
      e.tail +=
          "IN=" + DialogueField(outcome.mode.IN) + Screen("ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ"_cp866) + "\n";
      // After three questions an amplitude that is surely enough (unless the load is odd).
      float amplitude = generator.Amplitude(first);
      if (asked >= 3) amplitude = std::fabs(amplitude) * 4 + 1e-30f;
      if (asked >= 6) return Expected{};  // not a case for this test
      char text[40];
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(amplitude));
      e.input += std::string(text) + "\n";
      e.tail += std::string(text) + "\n";  // the echo of the typed line
      typed = amplitude;
    }
  }
  switch (outcome.status) {
    case Status::Report:
      e.tail += Screen("Выходные данные"_cp866) + "\n";
      for (const Line& line : kReportLines) {
        e.tail +=
            Screen(line.label) + RealField(outcome.mode.*line.value) + Screen(line.unit) + "\n";
      }
      break;
    case Status::Unsuitable:
      e.tail += Screen("ТРАНЗИСТОР НЕ ПОДХОДИТ ПО Fгр И(или) ПО Н21э"_cp866) +
                "\nStop - Program terminated.\n";
      break;
    case Status::PulseCurrent:
      e.tail += Screen("ТОК КОЛЛЕКТОРА В ИМПУЛЬСЕ ПРЕВЫШАЕТ ДОПУСТИМЫЙ"_cp866) +
                "\nStop - Program terminated.\n";
      break;
    case Status::Refused:
      e.err = "mwmult: INPUTP.PAR: " + RefusalText(outcome.refusal, p) + "\n";
      e.status = 1;
      break;
    case Status::MathematicalError:
      e.err = "mwmult: INPUTP.PAR: mathematical error: " + MathErrorText(outcome.math, p) + "\n";
      e.status = 1;
      break;
    default: return Expected{};  // an arithmetic fault is not reached from a parameter file
  }
  return e;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(CorePropertyTest, TheProgramPrintsTheCoresValues) {
  Generator generator(20260101);
  int reports = 0, asked = 0, compared = 0;
  for (int session = 0; session < kSessions; ++session) {
    const ParameterSet p = generator.Next();
    const Expected e = Expect(p, generator);
    if (e.tail.empty() && e.err.empty()) continue;
    ++compared;
    reports += e.tail.find(Screen("Выходные данные"_cp866)) != std::string::npos ? 1 : 0;
    asked += e.tail.find("IN=") != std::string::npos ? 1 : 0;
    ScratchDirectory directory;
    directory.Write("INPUTP.PAR", FileOf(p));
    const RunResult run = RunProgram(RequestFor(MWMULT_PROGRAM, directory.path(), e.input));
    ASSERT_TRUE(run.exited) << run.Ending();
    EXPECT_EQ(run.status, e.status) << FileOf(p);
    EXPECT_EQ(run.err, e.err) << FileOf(p);
    EXPECT_TRUE(EndsWith(run.out, e.tail)) << FileOf(p) << "expected the end:\n"
                                           << Escaped(e.tail) << "\nprinted:\n"
                                           << Escaped(run.out);
    if (HasFailure()) return;
  }
  // The sessions must cover the main paths, not only the early ends.
  EXPECT_GT(compared, kSessions * 9 / 10);
  EXPECT_GT(reports, kSessions / 10);
  EXPECT_GT(asked, kSessions / 50);
}

}  // namespace
