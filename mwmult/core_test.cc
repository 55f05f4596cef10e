// The multiplier core called directly: the worked example and the harmonics, every stop,
// refusal and mathematical error, the amplitude rule, and calls that leave nothing behind.
#include "mwmult/core.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/text.h"
#include "mwmult/number_fields.h"

using mwmult::Calculate;
using mwmult::Complete;
using mwmult::DialogueField;
using mwmult::Fault;
using mwmult::KitFault;
using mwmult::kPi;
using mwmult::MathErrorText;
using mwmult::MathFault;
using mwmult::ModeResults;
using mwmult::Outcome;
using mwmult::ParameterSet;
using mwmult::Prepare;
using mwmult::RealField;
using mwmult::Refusal;
using mwmult::RefusalText;
using mwmult::Status;
using mwmult::Step;
using mwmult::StepName;

namespace {

/// The illustration file of the parameter format (the complete run), with IR raised to 3 A.
ParameterSet Illustration() {
  ParameterSet p;
  // The set passes the suitability check with room to spare: FV/N = 1E9 against 3*FG/H = 3E8, and
  // FG = 3E9 against FV = 2E9. Tests that change one value rely on this margin to reach the stop
  // they mean to show.
  p.PN = 5.0f, p.U0 = 28.0f, p.FV = 2e9f, p.N = 2, p.Q = 90.0f, p.H = 30.0f, p.U = 0.7f;
  p.SG = 1.5f, p.FG = 3e9f, p.C1 = 10e-12f, p.C2 = 100e-12f, p.RB = 1.0f, p.RA = 0.3f;
  // IR = 3 lies just above the pulse peak of this set, 2.775 A, so step 9 lets it pass. A change
  // that raises IM by a tenth needs a larger IR as well, or the run ends in PulseCurrent.
  p.RK = 2.0f, p.L1 = 1e-9f, p.L2 = 1e-9f, p.L3 = 0.5e-9f, p.IR = 3.0f, p.T = 60.0f;
  return p;
}

/// The illustration as a frequency tripler: N = 3, Q = 60, FG = 4 GHz, RK = 5, IR = 5.
ParameterSet Tripler() {
  ParameterSet p = Illustration();
  // Still suitable: FV/N = 6.67E8 against 3*FG/H = 4E8. The pulse peak here is about 4.18 A, so
  // the illustration's IR of 3 A would stop the run before the report.
  p.N = 3, p.Q = 60.0f, p.FG = 4e9f, p.RK = 5.0f, p.IR = 5.0f;
  return p;
}

/// The illustration as an amplifier: N = 1 at 1 GHz, IR = 5.
ParameterSet Amplifier() {
  ParameterSet p = Illustration();
  // With N = 1 the left side of the suitability check is FV itself, 1E9 against 3E8.
  p.N = 1, p.FV = 1e9f, p.IR = 5.0f;
  return p;
}

/// The seventeen reported quantities, in the order of the report.
// clang-format off
constexpr kit::Single ModeResults::*kReported[17] = {
    &ModeResults::UK, &ModeResults::IN, &ModeResults::IM, &ModeResults::IK, &ModeResults::IA,
    &ModeResults::UA, &ModeResults::UB, &ModeResults::B,  &ModeResults::R1, &ModeResults::X1,
    &ModeResults::KP, &ModeResults::PV, &ModeResults::P0, &ModeResults::NK, &ModeResults::PP,
    &ModeResults::RN, &ModeResults::XN};
// clang-format on

/// A parameter set and the seventeen report fields the program shows for it.
struct ReportCase {
  // Goes into the failure messages, as the cases share one loop.
  const char* name;
  ParameterSet parameters;
  // Passed on as the typed amplitude; nullopt lets the calculation try the IN it computed in step
  // 6.
  std::optional<float> amplitude;
  // Entry i belongs to kReported[i], so the order must be that of the report. The loops read 17
  // entries without checking the size.
  std::vector<std::string> fields;
};

// Compares the fixed-width text of the report. A field is 13 characters wide with three
// significant digits; the last four columns are blank or hold an exponent, as in .321E-01 for
// 0.0321.
TEST(CoreReportTest, EveryReportedQuantityShowsAsThePrintedFigure) {
  // The smaller RK lowers RP to about 31.7 ohm. The computed IN of 0.41 A would give RL =
  // 24.3/0.41, about 59 ohm, and be turned down, so this case needs its typed 0.8 A, which gives
  // about 30.4 ohm. IR goes up to 10 because the pulse then peaks at 7.39 A.
  ParameterSet small_shunt = Illustration();
  small_shunt.RK = 0.5f, small_shunt.IR = 10.0f;
  // clang-format off
  const std::vector<ReportCase> cases = {
      {"illustration", Illustration(), std::nullopt,
       {"     26.1    ", "     .382    ", "     2.78    ", "     .883    ", "     1.67    ",
        "    -.772    ", "     .553    ", "    -.626    ", "    -.475    ", "     7.47    ",
        "    -7.57    ", "    -.660    ", "     24.7    ", "     .202    ", "     19.1    ",
        "     3.65    ", "     2.13    "}},
      {"amplifier", Amplifier(), std::nullopt,
       {"     27.5    ", "     .364    ", "     .754    ", "     .240    ", "     .398    ",
        "     .300    ", "     .673    ", "    -2.80    ", "     .406    ", "     3.44    ",
        "     156.    ", "     .321E-01", "     6.72    ", "     .744    ", "     1.76    ",
        "     80.3    ", "     35.9    "}},
      {"tripler", Tripler(), std::nullopt,
       {"     25.2    ", "     .397    ", "     4.18    ", "     .911    ", "     2.65    ",
        "    -4.29    ", "    -.999    ", "     1.10    ", "     .174E-01", "     7.92    ",
        "     81.9    ", "     .611E-01", "     25.5    ", "     .196    ", "     20.6    ",
        "     40.0    ", "    -4.23    "}},
      {"typed amplitude", small_shunt, 0.8f,
       {"     24.3    ", "     .800    ", "     7.39    ", "     2.35    ", "     4.44    ",
        "    -3.22    ", "     .278    ", "    -.118    ", "    -.475    ", "     7.47    ",
        "    -2.08    ", "    -2.41    ", "     65.8    ", "     .760E-01", "     58.4    ",
        "     2.82    ", "     4.73    "}},
  };
  // clang-format on
  for (const ReportCase& c : cases) {
    const Outcome outcome = Calculate(c.parameters, c.amplitude);
    // An outcome that ended early holds zeros for the quantities it did not reach, so comparing
    // its fields would only bury the real cause under more failures.
    ASSERT_EQ(outcome.status, Status::Report) << c.name;
    for (std::size_t i = 0; i < 17; ++i) {
      EXPECT_EQ(RealField(outcome.mode.*kReported[i]), c.fields[i]) << c.name << " line " << i + 1;
    }
  }
}

/// The doubler of rfstage's sweep example at PN = 4 W (its golden output holds the same
/// values).
ParameterSet Doubler() {
  ParameterSet p;
  // Suitable with FV/N = 1E9 against 3*FG/H = 3E8; IR = 2.5 leaves room above the pulse peak of
  // about 1.59 A.
  p.PN = 4.0f, p.U0 = 28.0f, p.FV = 2e9f, p.N = 2, p.Q = 60.0f, p.H = 40.0f, p.U = 0.7f;
  p.SG = 0.8f, p.FG = 4e9f, p.C1 = 8e-12f, p.C2 = 60e-12f, p.RB = 1.5f, p.RA = 0.2f;
  p.RK = 2.0f, p.L1 = 1e-9f, p.L2 = 1e-9f, p.L3 = 0.3e-9f, p.IR = 2.5f, p.T = 60.0f;
  return p;
}

// The same worked examples to the last bit of every reported single, as the shortest text
// that reads back to it: a changed constant or a formula evaluated in another order changes
// at least one of them, though the three digits of the report may stay.
TEST(CoreReportTest, EveryReportedQuantityIsTheSameSingleToTheLastBit) {
  // The same change as in the test of the printed figures: without the typed 0.8 A this set would
  // end in SmallerAmplitude.
  ParameterSet small_shunt = Illustration();
  small_shunt.RK = 0.5f, small_shunt.IR = 10.0f;
  // clang-format off
  const std::vector<ReportCase> cases = {
      {"illustration", Illustration(), std::nullopt,
       {"26.149979", "0.38240948", "2.7750309", "0.8833198", "1.6675873", "-0.7722046",
        "0.5529239", "-0.6259612", "-0.47499093", "7.466508", "-7.570726", "-0.66043866",
        "24.732954", "0.20215943", "19.072515", "3.6535232", "2.128599"}},
      {"amplifier", Amplifier(), std::nullopt,
       {"27.497005", "0.36367595", "0.75448996", "0.24016163", "0.39765134", "0.29972926",
        "0.6733139", "-2.8035865", "0.40622732", "3.4395144", "155.67754", "0.032117672",
        "6.7245255", "0.7435469", "1.7566432", "80.29143", "35.887352"}},
      {"tripler", Tripler(), std::nullopt,
       {"25.21513", "0.39658728", "4.1773057", "0.9106342", "2.6514657", "-4.286305",
        "-0.99927086", "1.0973351", "0.01737648", "7.923356", "81.85895", "0.06108068",
        "25.497759", "0.19609566", "20.55884", "40.007763", "-4.231576"}},
      {"typed amplitude", small_shunt, 0.8f,
       {"24.296297", "0.8", "7.3859105", "2.3510084", "4.438383", "-3.2183604", "0.27819362",
        "-0.11832949", "-0.47499093", "7.466508", "-2.0772805", "-2.4069932", "65.82823",
        "0.07595525", "58.421238", "2.8199637", "4.729722"}},
      {"doubler", Doubler(), std::nullopt,
       {"26.009296", "0.30758232", "1.5925627", "0.34717163", "1.010849", "-2.468311",
        "-0.48962972", "1.410339", "1.2516447", "6.8565216", "6.25513", "0.63947517",
        "9.720806", "0.4114885", "6.3602815", "33.227013", "6.3476167"}},
  };
  // clang-format on
  for (const ReportCase& c : cases) {
    const Outcome outcome = Calculate(c.parameters, c.amplitude);
    ASSERT_EQ(outcome.status, Status::Report) << c.name;
    for (std::size_t i = 0; i < 17; ++i) {
      // Since the text reads back to the same single, two different singles cannot share one, and
      // comparing strings is as strict as comparing bits. The report field would show 26.1 for
      // 26.149979 and for many of its neighbours.
      EXPECT_EQ(kit::ShortestText(outcome.mode.*kReported[i]), c.fields[i])
          << c.name << " line " << i + 1;
    }
  }
}

TEST(CoreReportTest, TheIllustrationGivesACollectorVoltageOf26Point15) {
  const Outcome outcome = Calculate(Illustration());
  ASSERT_EQ(outcome.status, Status::Report);
  EXPECT_NEAR(outcome.mode.UK, 26.15f, 0.005f);
  // IN = PN*2/UK, rounded once from the stored UK.
  EXPECT_EQ(static_cast<float>(outcome.mode.IN),
            static_cast<float>(5.0L * 2 / static_cast<long double>(outcome.mode.UK)));
}

TEST(CoreReportTest, NinetyDegreeCoefficientsToFourDigits) {
  // Prepare is enough here: the coefficients are set in step 2, before the amplitude is looked at.
  const Outcome outcome = Prepare(Illustration());
  ASSERT_EQ(outcome.status, Status::AmplitudeKnown);
  const ModeResults& m = outcome.mode;
  // The tolerance is half a unit of the fourth decimal. For a right angle the expected values are
  // 1/pi = 0.3183, 1/2 and 2/(3*pi) = 0.2122, and alpha and gamma agree to these digits because 1
  // - cos QR is almost 1.
  EXPECT_NEAR(m.alpha[0], 0.3183f, 0.00005f);
  EXPECT_NEAR(m.gamma[0], 0.3183f, 0.00005f);
  EXPECT_NEAR(m.alpha[1], 0.5000f, 0.00005f);
  EXPECT_NEAR(m.gamma[1], 0.5000f, 0.00005f);
  EXPECT_NEAR(m.alpha[2], 0.2122f, 0.00005f);
  EXPECT_NEAR(m.gamma[2], 0.2122f, 0.00005f);
  // PI is not pi, so the angle is not exactly a right angle: alpha3 is small but not zero,
  // and gamma = alpha * (1 - cos QR) with cos QR a little above zero.
  EXPECT_GT(m.alpha[3], 2.5e-7f);
  // With PI about 2.5E-6 short of pi, QR falls about 1.27E-6 short of a right angle and alpha3
  // comes to about 2.7E-7. The narrow window therefore fails if a more exact pi is put in.
  EXPECT_LT(m.alpha[3], 2.9e-7f);
  // The gap is about 0.5 * 1.27E-6 = 6E-7, ten or more steps of a single near 0.5, so the strict
  // comparison survives the rounding of both values.
  EXPECT_LT(m.gamma[1], m.alpha[1]);
}

TEST(CoreReportTest, PiIsTheSingleNearestToThreePointOneFourOneFiveNine) {
  EXPECT_EQ(static_cast<float>(kPi), 3.14159f);
  // The two literals are distinct singles, about eleven steps apart at a spacing of 2.4E-7, so
  // this catches a constant replaced by the full-precision one.
  EXPECT_NE(static_cast<float>(kPi), 3.14159265f);
}

TEST(CoreReportTest, TheHarmonicPicksItsCoefficientsButTheDirectCurrentTakesAlphaZero) {
  // The three sets have N = 1, 2 and 3 in turn, so each harmonic the core accepts is tried.
  for (const ParameterSet& p : {Amplifier(), Illustration(), Tripler()}) {
    const Outcome outcome = Calculate(p);
    ASSERT_EQ(outcome.status, Status::Report) << "N=" << p.N;
    const ModeResults& m = outcome.mode;
    // Safe as an index into the four coefficients, since a Report means that N passed the 1..3
    // check.
    const auto n = static_cast<std::size_t>(p.N);
    // The right-hand sides are rebuilt from stored singles and rounded once by the cast, which is
    // how the core stores a result, so exact equality can be asked for.
    EXPECT_EQ(static_cast<float>(m.IM), static_cast<float>(m.IKN / m.alpha[n])) << "N=" << p.N;
    // For the illustration this is 2.775 * 0.3183 = 0.883. Taking alpha[n] by mistake would give
    // 2.775 * 0.2122 = 0.589.
    EXPECT_EQ(static_cast<float>(m.IK), static_cast<float>(m.IM * m.alpha[0])) << "N=" << p.N;
    // The grouping of the divisor matters: dividing by the factors one after another could change
    // the last bit.
    EXPECT_EQ(static_cast<float>(m.UE), static_cast<float>(m.IKN / (m.gamma[n] * m.WT * p.C2)))
        << "N=" << p.N;
  }
}

TEST(CoreStopTest, AnUnsuitableTransistorStopsBeforeAnyStep) {
  struct Case {
    const char* name;
    float FG;
    float H;
    Status status;
  };
  // FV/N = 1E9 against 3*FG/H; FG against FV = 2E9.
  for (const Case& c : {Case{"FG below FV", 1.9e9f, 30.0f, Status::Unsuitable},
                        Case{"FG equal to FV passes", 2e9f, 30.0f, Status::AmplitudeKnown},
                        Case{"3*FG/H above FV/N", 3e9f, 8.0f, Status::Unsuitable},
                        Case{"FV/N equal to 3*FG/H passes", 3e9f, 9.0f, Status::AmplitudeKnown}}) {
    // The cases come in pairs around the two limits. With H = 8 the right side is 9E9/8 = 1.125E9,
    // above FV/N = 1E9; with H = 9 it is exactly 1E9, and equality passes because both comparisons
    // are >=.
    ParameterSet p = Illustration();
    p.FG = c.FG, p.H = c.H;
    const Outcome outcome = Prepare(p);
    EXPECT_EQ(outcome.status, c.status) << c.name;
    if (c.status == Status::Unsuitable) {
      // UK shows that steps 2 to 6 did not run. QR would be no proof, because the refusal checks
      // have already run step 1 for the angle.
      EXPECT_EQ(outcome.mode.UK, 0.0f) << c.name;
    }
  }
}

TEST(CoreStopTest, APulseAbovePermissibleStopsAfterStepEight) {
  ParameterSet p = Illustration();
  // Below the 2.775 A peak of this set, while the steps before the pulse check are left unchanged.
  p.IR = 2.0f;
  const Outcome outcome = Calculate(p);
  EXPECT_EQ(outcome.status, Status::PulseCurrent);
  // IM is stored by step 8 before it is compared with IR, so the outcome of the stop still carries
  // the peak.
  EXPECT_EQ(RealField(outcome.mode.IM), "     2.78    ");
  EXPECT_EQ(outcome.mode.WT, 0.0f);  // step 10 did not run
  // IM equal to IR passes.
  p.IR = outcome.mode.IM;
  EXPECT_EQ(Calculate(p).status, Status::Report);
  // One single below the peak is the closest value that must stop. The cast to float matters: a
  // step taken in double would round back to IM when stored. The outcome is still that of the
  // first run, as the call above did not replace it.
  p.IR = std::nextafter(static_cast<float>(outcome.mode.IM), 0.0f);
  EXPECT_EQ(Calculate(p).status, Status::PulseCurrent);
}

TEST(CoreAmplitudeTest, ALoadAboveTheShuntAsksForAnotherAmplitude) {
  ParameterSet p = Illustration();
  p.RK = 0.5f, p.IR = 10.0f;
  // Prepare is called once and its mode serves the attempts that follow, as in a dialogue that
  // asks again for the amplitude without repeating steps 1 to 6.
  const Outcome prepared = Prepare(p);
  ASSERT_EQ(prepared.status, Status::AmplitudeKnown);
  const Outcome computed = Complete(p, prepared.mode);
  ASSERT_EQ(computed.status, Status::SmallerAmplitude);
  EXPECT_EQ(DialogueField(computed.mode.IN), "   4.115854E-01");
  // About 59 ohm against 31.7 ohm. RL is kept in the outcome because step 7 computed it before
  // turning the amplitude down.
  EXPECT_GT(computed.mode.RL, computed.mode.RP);
  // The same value typed is asked again; so is 0.7 (below UK/RP = 0.767); UK stays.
  for (float typed : {static_cast<float>(computed.mode.IN), 0.7f}) {
    // Each try starts from the prepared mode, not from the last outcome. Complete copies it before
    // replacing IN, so a turned-down amplitude does not carry over.
    const Outcome again = Complete(p, prepared.mode, typed);
    EXPECT_EQ(again.status, Status::SmallerAmplitude) << typed;
    // The amplitude comes back even though it was not taken, because the caller shows it in the
    // next question.
    EXPECT_EQ(again.mode.IN, typed);
    EXPECT_EQ(again.mode.UK, prepared.mode.UK);
  }
  const Outcome taken = Complete(p, prepared.mode, 0.8f);
  ASSERT_EQ(taken.status, Status::Report);
  EXPECT_EQ(taken.mode.IN, 0.8f);
  // Wrapping 0.8 in a Single makes the division start from the same stored value as step 7.
  EXPECT_EQ(static_cast<float>(taken.mode.RL),
            static_cast<float>(prepared.mode.UK / kit::Single(0.8f)));
}

TEST(CoreAmplitudeTest, ATypedAmplitudeOfZeroOrBelowIsAskedAgain) {
  ParameterSet p = Illustration();
  p.RK = 0.5f, p.IR = 10.0f;
  const Outcome prepared = Prepare(p);
  ASSERT_EQ(prepared.status, Status::AmplitudeKnown);
  // -1E-40 would make RL overflow; -0.8 would make it negative and so "not above RP".
  for (float typed : {-0.8f, -1e-40f, -0.0f, 0.0f, -std::numeric_limits<float>::max()}) {
    // The sign is tested before step 7 runs, so none of these reaches the division. Negative zero
    // is turned down like zero, as it does not compare above 0.
    const Outcome outcome = Complete(p, prepared.mode, typed);
    EXPECT_EQ(outcome.status, Status::SmallerAmplitude) << typed;
    EXPECT_EQ(outcome.mode.IN, typed) << typed;
    // RL keeps the 0 it had after Prepare, which shows that no load was computed. An amplitude
    // turned down by step 7 itself leaves its RL here.
    EXPECT_EQ(outcome.mode.RL, 0.0f) << typed;
  }
}

TEST(CoreAmplitudeTest, AComputedAmplitudeOfZeroIsAskedFor) {
  ParameterSet p = Illustration();
  // IN = PN*2/UK becomes 0 with PN = 0. The high IR keeps the pulse check out of the way of the
  // typed 0.5 A below.
  p.PN = 0.0f, p.IR = 100.0f;
  const Outcome outcome = Calculate(p);
  // A zero IN leads to the question for a new amplitude and not to a zero-divisor error for UK/IN.
  EXPECT_EQ(outcome.status, Status::SmallerAmplitude);
  EXPECT_EQ(outcome.mode.IN, 0.0f);
  // The same set runs to the end once an amplitude is typed, so the zero power alone does not
  // block it.
  EXPECT_EQ(Calculate(p, 0.5f).status, Status::Report);
}

TEST(CoreAmplitudeTest, TheSmallestAmplitudeTakenIsTakenAndTheSingleBelowIsNot) {
  struct Case {
    float RK, PN;  // over the illustration, IR 10 A
  } cases[] = {{0.5f, 5.0f}, {0.5f, 1.0f}, {0.3f, 5.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}};
  for (const Case& c : cases) {
    ParameterSet p = Illustration();
    p.RK = c.RK, p.PN = c.PN, p.IR = 10.0f;
    const Outcome prepared = Prepare(p);
    ASSERT_EQ(prepared.status, Status::AmplitudeKnown) << c.RK << " " << c.PN;
    // Makes sure that the case has a bound to find: the computed IN must lie below the smallest
    // amplitude taken. With PN = 0 it is zero.
    ASSERT_EQ(Complete(p, prepared.mode).status, Status::SmallerAmplitude) << c.RK << " " << c.PN;
    const std::optional<float> smallest = mwmult::SmallestTakenAmplitude(prepared.mode);
    ASSERT_TRUE(smallest.has_value());
    const float quotient = static_cast<float>(prepared.mode.UK / prepared.mode.RP);
    // Only a rough check, some 8 to 17 steps of a single wide. RL is rounded to single before it
    // is compared with RP, so the exact edge can lie a step or so away from UK/RP; the two calls
    // below pin it.
    EXPECT_NEAR(*smallest, quotient, 1e-6 * *smallest);
    // Not a check for Report: being taken by step 7 does not promise that the later steps, such as
    // the pulse check, let the run pass.
    EXPECT_NE(Complete(p, prepared.mode, *smallest).status, Status::SmallerAmplitude) << *smallest;
    // The neighbouring single must be turned down, otherwise the search stopped before it reached
    // the smallest one.
    const float below = std::nextafter(*smallest, 0.0f);
    EXPECT_EQ(Complete(p, prepared.mode, below).status, Status::SmallerAmplitude) << below;
  }
}

TEST(CoreAmplitudeTest, NoAmplitudeIsTakenWithoutAPositiveVoltageAndShunt) {
  ModeResults mode;
  // The search must give up before dividing, as 26/0 gives no finite starting point.
  mode.UK = 26.0f, mode.RP = 0.0f;
  EXPECT_FALSE(mwmult::SmallestTakenAmplitude(mode).has_value());
  mode.UK = 0.0f, mode.RP = 30.0f;
  EXPECT_FALSE(mwmult::SmallestTakenAmplitude(mode).has_value());
  // RP is still 30 from the case above, so the sign of UK alone decides. A negative UK would give
  // a negative RL, which is below RP for any positive amplitude.
  mode.UK = -26.0f;
  EXPECT_FALSE(mwmult::SmallestTakenAmplitude(mode).has_value());
}

TEST(CoreRefusalTest, ValuesTheFormulasCannotTakeAreRefusedInOrder) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this pointer, so each row can carry its own change to a
    // fresh illustration.
    void (*change)(ParameterSet&);
    Refusal refusal;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {"N=0", [](ParameterSet& p) { p.N = 0; }, Refusal::HarmonicNumber,
       "N=0 is refused: the multiplier is computed for the harmonics 1, 2 and 3 only"},
      {"N=4", [](ParameterSet& p) { p.N = 4; }, Refusal::HarmonicNumber,
       "N=4 is refused: the multiplier is computed for the harmonics 1, 2 and 3 only"},
      {"N=-1 before H=0", [](ParameterSet& p) { p.N = -1, p.H = 0.0f; }, Refusal::HarmonicNumber,
       "N=-1 is refused: the multiplier is computed for the harmonics 1, 2 and 3 only"},
      {"H=0 before C1=0", [](ParameterSet& p) { p.H = 0.0f, p.C1 = 0.0f; }, Refusal::ZeroH,
       "H=0 is refused: the current gain must not be zero"},
      {"C1=0", [](ParameterSet& p) { p.C1 = 0.0f; }, Refusal::ZeroC1,
       "C1=0 is refused: the collector capacitance must not be zero"},
      {"C2=0", [](ParameterSet& p) { p.C2 = -0.0f; }, Refusal::ZeroC2,
       "C2=0 is refused: the emitter capacitance must not be zero"},
      {"SG=0", [](ParameterSet& p) { p.SG = 0.0f; }, Refusal::ZeroSG,
       "SG=0 is refused: the slope of the critical line must not be zero"},
      {"U0=0", [](ParameterSet& p) { p.U0 = 0.0f; }, Refusal::ZeroU0,
       "U0=0 is refused: the supply voltage must not be zero"},
      {"FV=0", [](ParameterSet& p) { p.FV = 0.0f; }, Refusal::ZeroFV,
       "FV=0 is refused: the frequency must not be zero"},
      {"FG=0 before Q=0", [](ParameterSet& p) { p.FG = 0.0f, p.Q = 0.0f; }, Refusal::ZeroFG,
       "FG=0 is refused: the boundary frequency must not be zero"},
      {"Q=0", [](ParameterSet& p) { p.Q = 0.0f; }, Refusal::CutOffAngle,
       "Q=0 is refused: the cut-off angle gives 1 - cos Q = 0, so the harmonic coefficients do "
       "not exist"},
      {"Q=1E-30", [](ParameterSet& p) { p.Q = 1e-30f; }, Refusal::CutOffAngle,
       "Q=1e-30 is refused: the cut-off angle gives 1 - cos Q = 0, so the harmonic coefficients "
       "do not exist"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Rows with two unusable values fix the order: the one checked first must be named. The row C2
    // = -0.0 relies on negative zero comparing equal to 0, and in the row Q = 1E-30 the angle is
    // so small that its cosine rounds to exactly 1, although Q itself is not zero.
    ParameterSet p = Illustration();
    c.change(p);
    const Outcome outcome = Calculate(p);
    ASSERT_EQ(outcome.status, Status::Refused) << c.name;
    EXPECT_EQ(outcome.refusal, c.refusal) << c.name;
    // The text is built from the changed set, since the refusals of N and Q quote the value found
    // there.
    EXPECT_EQ(RefusalText(outcome.refusal, p), c.text) << c.name;
    // A refused value also stops an unsuitable transistor's check: nothing after it ran.
    EXPECT_EQ(outcome.mode.W, 0.0f) << c.name;
  }
}

TEST(CoreRefusalTest, RefusalsComeBeforeTheSuitabilityCheck) {
  ParameterSet p = Illustration();
  p.FG = 1e9f;  // unsuitable
  EXPECT_EQ(Calculate(p).status, Status::Unsuitable);
  // FG is still 1E9, below FV = 2E9, so both checks would object now and the status tells which
  // one ran first.
  p.C2 = 0.0f;
  EXPECT_EQ(Calculate(p).status, Status::Refused);
}

TEST(CoreMathErrorTest, EachErrorNamesItsStepWithTheDialogueText) {
  struct Case {
    const char* name;
    void (*change)(ParameterSet&);
    MathFault kind;
    Step step;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {"RK=0", [](ParameterSet& p) { p.RK = 0.0f; }, MathFault::ZeroDivisor,
       Step::VoltageUtilisation,
       "division by zero in step 5 (voltage utilisation): XS = SG*RP*alphaN is zero"},
      {"C1=1E-30", [](ParameterSet& p) { p.C1 = 1e-30f; }, MathFault::Overflow,
       Step::ShuntResistance,
       "overflow in step 4 (RP): the result is beyond the single-precision range"},
      {"PN=50", [](ParameterSet& p) { p.PN = 50.0f; }, MathFault::PowerUnreachable,
       Step::VoltageUtilisation,
       "the output power PN=50 W cannot be reached at the supply voltage U0=28 V with this "
       "transistor (D < 0 under the root of the voltage utilisation)"},
      {"FV=inf", [](ParameterSet& p) {
         p.FV = kit::Single(std::numeric_limits<float>::infinity());
         // FG must follow FV to infinity, or the set would end as unsuitable. With both infinite
         // the two comparisons hold as equalities, and the run gets as far as W = PI*FV in step 3.
         p.FG = p.FV;
       }, MathFault::Overflow,
       Step::AngularFrequency, "overflow in step 3 (W): the result is beyond the "
       "single-precision range"},
      {"Q=NaN", [](ParameterSet& p) { p.Q = kit::Single(std::numeric_limits<float>::quiet_NaN()); },
       MathFault::Overflow, Step::CutOffAngle,
       "overflow in step 1 (QR): the result is beyond the single-precision range"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ParameterSet p = Illustration();
    c.change(p);
    const Outcome outcome = Calculate(p);
    ASSERT_EQ(outcome.status, Status::MathematicalError) << c.name;
    EXPECT_EQ(outcome.math.kind, c.kind) << c.name;
    // The step shows how far the run came. The NaN angle fails in step 1, while the refusals are
    // still being checked: it is not equal to zero, so no refusal catches it earlier.
    EXPECT_EQ(outcome.math.step, c.step) << c.name;
    EXPECT_EQ(MathErrorText(outcome.math, p), c.text) << c.name;
  }
}

TEST(CoreZeroInputTest, AZeroInEveryOtherValueEndsAsItMust) {
  struct Case {
    const char* name;
    kit::Single ParameterSet::*value;
    Status status;
  };
  // The refused zeros are above; these are the others. PN = 0 gives IN = 0, which is asked
  // for again; RK = 0 makes RP and so XS zero; IR = 0 is below any pulse.
  // clang-format off
  const Case cases[] = {
      {"PN", &ParameterSet::PN, Status::SmallerAmplitude},
      {"RK", &ParameterSet::RK, Status::MathematicalError},
      {"IR", &ParameterSet::IR, Status::PulseCurrent},
      {"U", &ParameterSet::U, Status::Report},   {"RB", &ParameterSet::RB, Status::Report},
      {"RA", &ParameterSet::RA, Status::Report}, {"L1", &ParameterSet::L1, Status::Report},
      {"L2", &ParameterSet::L2, Status::Report}, {"L3", &ParameterSet::L3, Status::Report},
      {"T", &ParameterSet::T, Status::Report},
  };
  // clang-format on
  for (const Case& c : cases) {
    ParameterSet p = Illustration();
    // One value at a time is cleared on a fresh illustration, so a status can be traced to that
    // value alone.
    p.*c.value = 0.0f;
    EXPECT_EQ(Calculate(p).status, c.status) << c.name;
  }
}

TEST(CoreMathErrorTest, ATypedAmplitudeThatOverflowsTheLoadIsAnErrorOfStepSeven) {
  ParameterSet p = Illustration();
  p.RK = 0.5f, p.IR = 10.0f;
  const Outcome prepared = Prepare(p);
  ASSERT_EQ(prepared.status, Status::AmplitudeKnown);
  // The amplitude is above zero, so it passes the sign test and reaches the division. The load
  // would be about 24.3/1E-40 = 2.4E41, far beyond the largest single, 3.4E38.
  const Outcome outcome = Complete(p, prepared.mode, 1e-40f);
  ASSERT_EQ(outcome.status, Status::MathematicalError);
  EXPECT_EQ(outcome.math.kind, MathFault::Overflow);
  EXPECT_EQ(MathErrorText(outcome.math, p),
            "overflow in step 7 (RL): the result is beyond the single-precision range");
}

TEST(CoreTextTest, StepNamesAndTheKitFaultRecord) {
  EXPECT_EQ(StepName(Step::CutOffAngle), "step 1 (QR)");
  EXPECT_EQ(StepName(Step::CollectorCurrents), "step 8 (collector currents)");
  // The names cannot be counted off from the enumerators: step 9 stores nothing and has none, so
  // the ninth enumerator is step 10. This pair of checks sits on both sides of that gap.
  EXPECT_EQ(StepName(Step::FirstHarmonic), "step 10 (WT, IK1)");
  EXPECT_EQ(StepName(Step::CollectorLoad), "step 18 (collector load)");
  const kit::ArithmeticFault fault =
      KitFault(Fault{kit::ErrorNumber::Overflow, Step::InputImpedance});
  EXPECT_EQ(fault.number, kit::ErrorNumber::Overflow);
  // The record carries the step as text, the same text that StepName gives.
  EXPECT_EQ(fault.step, "step 16 (R1, X1)");
}

TEST(CoreCallsTest, NothingLeaksFromOneCallToTheNext) {
  const Outcome first = Calculate(Illustration());
  ASSERT_EQ(first.status, Status::Report);
  // A failed call, a different set and fault flags left raised by someone else in between.
  ParameterSet broken = Illustration();
  // Makes the call in between fail in step 5, after several results have already been stored.
  broken.RK = 0.0f;
  EXPECT_EQ(Calculate(broken).status, Status::MathematicalError);
  EXPECT_EQ(Calculate(Tripler()).status, Status::Report);
  // Built before the flags are raised, so that no Single is stored between raising them and the
  // call under test.
  const ParameterSet illustration = Illustration();
  // Raised flags stay up until someone clears them. Prepare and Complete each clear them on entry;
  // without that, these two could be taken for faults of the new calculation.
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  const Outcome again = Calculate(illustration);
  ASSERT_EQ(again.status, Status::Report);
  for (const auto member : kReported) {
    EXPECT_EQ(static_cast<float>(again.mode.*member), static_cast<float>(first.mode.*member));
  }
  // XS and D are carried in long double, so they would show a difference too small to reach the
  // rounded singles.
  EXPECT_EQ(again.mode.XS, first.mode.XS);
  EXPECT_EQ(again.mode.D, first.mode.D);
}

}  // namespace
