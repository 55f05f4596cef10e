// The matching networks: every designed network checked by the impedance seen through it
// (element by element, knowing nothing of the design), textbook values worked by hand, the
// standard values and what rounding to them costs, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "rfstage/match_design.h"
#include "rfstage/matching_network.h"
#include "rfstage/network_response.h"
#include "rfstage/standard_values.h"

namespace rfstage {
namespace {

using Complex = std::complex<double>;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares complex values as a whole: an error in the reactance counts against the magnitude of
// the full impedance. The expected value must not be zero.
double RelativeError(Complex value, Complex expected) {
  return std::abs(value - expected) / std::abs(expected);
}

// A target of the table, the Q for its π and T networks, and which forms exist.
struct TargetCase {
  const char* what;
  double r0;
  Complex target;
  double frequency;
  double q;
  // The expected outcome of each form, kNone where the network exists. Design numbers the forms 0
  // to 3 in this same order.
  DesignFault low_pass, high_pass, pi, tee;
};

constexpr DesignFault kOk = DesignFault::kNone;
constexpr DesignFault kSign = DesignFault::kElementWrongSign;
constexpr DesignFault kLowQ = DesignFault::kQNotAboveMinimum;

// After the frequency: the Q of the π and T networks, then what becomes of the low-pass L, the
// high-pass L, the π and the T.
// clang-format off
const TargetCase kTargets[] = {
    {"R0 above a resistive load",          50, {10, 0},     1e8, 5,   kOk,   kOk,   kOk,   kOk},
    {"R0 above a resistive load, low Q",   50, {25, 0},     3e7, 1.5, kOk,   kOk,   kOk,   kOk},
    {"R0 below a resistive load",          50, {200, 0},    1e7, 4,   kOk,   kOk,   kOk,   kOk},
    {"R0 below, low Q",                    75, {300, -100}, 1e7, 3,   kOk,   kOk,   kOk,   kOk},
    {"high Q, X < 0 (input's conjugate)",  50, {2, -8},     4e8, 10,  kOk,   kOk,   kOk,   kOk},
    {"X > 0 larger than QR",               50, {5, 20},     1e8, 5,   kOk,   kSign, kOk,   kOk},
    {"R < R0 < Rp, X > 0",                 50, {30, 40},    1e9, 2,   kOk,   kSign, kOk,   kOk},
    {"X < 0 larger than QR",               50, {5, -20},    1e8, 5,   kSign, kOk,   kOk,   kOk},
    {"R above R0, X < 0",                  50, {100, -150}, 1e8, 3,   kOk,   kOk,   kOk,   kOk},
    {"R equal to R0, X > 0",               50, {50, 30},    2e9, 2,   kSign, kOk,   kOk,   kOk},
    {"R equal to R0, X < 0",               50, {50, -30},   2e9, 2,   kOk,   kSign, kOk,   kOk},
    {"T: end element refused at this Q",   50, {10, -80},   1e8, 2.5, kSign, kOk,   kLowQ, kSign},
    {"pi: end element refused at this Q",  50, {10, 30},    1e8, 1.5, kOk,   kSign, kSign, kLowQ},
    {"the same at a higher Q",             50, {10, 30},    1e8, 3.5, kOk,   kSign, kOk,   kOk},
};
// clang-format on

NetworkDesign Design(const TargetCase& c, int form) {
  // The form numbers follow the order of the fault columns in TargetCase; changing one order
  // without the other would check a network against another's verdict. The table's Q reaches the π
  // and T designs alone, as an L network's Q follows from its resistances.
  const MatchTarget target{c.r0, c.target, c.frequency};
  switch (form) {
    case 0: return DesignLNetwork(target, Topology::kLowPassL);
    case 1: return DesignLNetwork(target, Topology::kHighPassL);
    case 2: return DesignPiNetwork(target, c.q);
    default: return DesignTeeNetwork(target, c.q);
  }
}

TEST(MatchingNetwork, EveryNetworkPresentsTheTargetAndItsOtherEndSeesR0) {
  for (const TargetCase& c : kTargets) {
    const DesignFault expected[] = {c.low_pass, c.high_pass, c.pi, c.tee};
    for (int form = 0; form < 4; ++form) {
      const NetworkDesign design = Design(c, form);
      SCOPED_TRACE(std::string(c.what) + ", " + std::string(TopologyName(design.topology)));
      // Refusals are checked as strictly as designs. For 10 + j30 Ω, Rp is 100 Ω and the
      // susceptance -0.03 S. A π at Q 1.5 arrives at its last shunt with -1.5/100 = -0.015 S, so
      // that capacitor would need -0.015 S and is refused. At Q 3.5 it arrives with -0.035 S, and
      // a capacitor of 0.005 S fits.
      ASSERT_EQ(design.fault, expected[form]) << DesignFaultReason(design);
      if (design.fault != DesignFault::kNone) {
        // A refused design must leave no components behind, so a half-finished ladder can't be
        // taken for a network.
        EXPECT_TRUE(design.components.empty());
        continue;
      }
      ASSERT_EQ(design.components.size(), form < 2 ? 2u : 3u);
      const Complex presented = ImpedanceAtTransistorEnd(design.components, c.frequency, c.r0);
      EXPECT_LT(RelativeError(presented, c.target), 1e-9) << presented;
      // The check from the other side: a lossless network that presents the target when ended in
      // R0 must show R0 when ended in the target's conjugate. A ladder evaluated in the wrong
      // order would fail one of the two.
      const Complex seen = ImpedanceAtR0End(design.components, c.frequency, std::conj(c.target));
      EXPECT_LT(RelativeError(seen, c.r0), 1e-9) << seen;
      // The bandwidth is the frequency over the loaded Q: 100 MHz at a Q of 2 gives 50 MHz.
      EXPECT_DOUBLE_EQ(design.bandwidth, c.frequency / design.loaded_q);
    }
  }
}

// Low-pass forms have series inductors and shunt capacitors, high-pass forms the reverse. Which
// placement comes first depends on whether R0 lies above or below the load: the shunt element sits
// at the side with the higher resistance.
TEST(MatchingNetwork, FormsHaveTheirElementsInPlace) {
  const MatchTarget above{50, {10, 0}, 1e8};   // shunt at the R0 end
  const MatchTarget below{50, {200, 0}, 1e8};  // shunt at the transistor end
  struct Case {
    NetworkDesign design;
    // Listed from the R0 end. The L networks fill two of the three places, and the loop below runs
    // over the design's own components, so the unused third isn't compared.
    Placement placement[3];
    ElementKind kind[3];
  } cases[] = {
      {DesignLNetwork(above, Topology::kLowPassL),
       {Placement::kShunt, Placement::kSeries},
       {ElementKind::kCapacitor, ElementKind::kInductor}},
      {DesignLNetwork(above, Topology::kHighPassL),
       {Placement::kShunt, Placement::kSeries},
       {ElementKind::kInductor, ElementKind::kCapacitor}},
      {DesignLNetwork(below, Topology::kLowPassL),
       {Placement::kSeries, Placement::kShunt},
       {ElementKind::kInductor, ElementKind::kCapacitor}},
      {DesignLNetwork(below, Topology::kHighPassL),
       {Placement::kSeries, Placement::kShunt},
       {ElementKind::kCapacitor, ElementKind::kInductor}},
      {DesignPiNetwork(above, 5),
       {Placement::kShunt, Placement::kSeries, Placement::kShunt},
       {ElementKind::kCapacitor, ElementKind::kInductor, ElementKind::kCapacitor}},
      {DesignTeeNetwork(below, 5),
       {Placement::kSeries, Placement::kShunt, Placement::kSeries},
       {ElementKind::kInductor, ElementKind::kCapacitor, ElementKind::kInductor}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TopologyName(c.design.topology));
    ASSERT_EQ(c.design.fault, DesignFault::kNone);
    for (std::size_t i = 0; i < c.design.components.size(); ++i) {
      EXPECT_EQ(c.design.components[i].placement, c.placement[i]) << i;
      EXPECT_EQ(c.design.components[i].kind, c.kind[i]) << i;
    }
  }
}

// Values worked by hand from X = QR, B = Q/R0 and L = X/ω, C = B/ω (ω = 2πf).
TEST(MatchingNetwork, TextbookValues) {
  struct Case {
    const char* what;
    NetworkDesign design;
    double q;
    // In farads and henries, from the R0 end towards the transistor. The first is 0.04 S / (2π *
    // 1e8) = 63.66 pF.
    double values[3];
  } cases[] = {
      // 50 -> 10 Ω at 100 MHz: Q = 2, B = 0.04 S, X = 20 Ω.
      {"L low-pass 50 to 10",
       DesignLNetwork({50, {10, 0}, 1e8}, Topology::kLowPassL),
       2,
       {63.66197724e-12, 31.83098862e-9}},
      // the shunt L of 25 Ω, the series C of -20 Ω.
      {"L high-pass 50 to 10",
       DesignLNetwork({50, {10, 0}, 1e8}, Topology::kHighPassL),
       2,
       {39.78873577e-9, 79.57747155e-12}},
      // 50 -> 200 Ω at 10 MHz: Q = sqrt(3), series X = 50Q, shunt B = Q/200.
      {"L low-pass 50 to 200",
       DesignLNetwork({50, {200, 0}, 1e7}, Topology::kLowPassL),
       1.732050808,
       {1.378322239e-6, 137.8322239e-12}},
      // 50 -> 5 + j20 Ω: Q = 3, the series L takes 3 * 5 + 20 = 35 Ω, the shunt C 0.06 S.
      {"L low-pass absorbing X",
       DesignLNetwork({50, {5, 20}, 1e8}, Topology::kLowPassL),
       3,
       {95.49296586e-12, 55.70423008e-9}},
      // 50 -> 50 Ω, Q 3: Rv = 5 Ω, both shunts 0.06 S, the series L 30 Ω.
      {"pi 50 to 50",
       DesignPiNetwork({50, {50, 0}, 1e8}, 3),
       3,
       {95.49296586e-12, 47.74648293e-9, 95.49296586e-12}},
      // 50 -> 50 Ω, Q 3: Rv = 500 Ω, both series L 150 Ω, the shunt C 0.012 S.
      {"T 50 to 50",
       DesignTeeNetwork({50, {50, 0}, 1e8}, 3),
       3,
       {238.7324146e-9, 19.09859317e-12, 238.7324146e-9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.design.fault, DesignFault::kNone);
    EXPECT_NEAR(c.design.loaded_q, c.q, 1e-9);
    for (std::size_t i = 0; i < c.design.components.size(); ++i) {
      // Compared as a ratio because the values are tiny: with an absolute tolerance of 1e-9, a
      // capacitor of 64 pF would pass even against zero. The hand values carry ten digits, which
      // is what 1e-9 allows for.
      EXPECT_NEAR(c.design.components[i].value / c.values[i], 1.0, 1e-9) << i;
    }
  }
}

TEST(MatchingNetwork, QAtOrBelowTheLNetworksIsRefusedWithTheReason) {
  const MatchTarget target{50, {10, 0}, 1e8};  // the L network's Q is 2
  // The limit itself is refused. At Q = 2 the π's virtual resistance is 50 / (1 + 4) = 10 Ω and
  // the T's is 10 * 5 = 50 Ω, each equal to one of the ends, so one half of the network would have
  // nothing to transform.
  for (const double q : {1.5, 2.0}) {
    for (const NetworkDesign& design : {DesignPiNetwork(target, q), DesignTeeNetwork(target, q)}) {
      EXPECT_EQ(design.fault, DesignFault::kQNotAboveMinimum) << q;
      // The minimum is filled in although the design is refused; the reason text quotes it.
      EXPECT_DOUBLE_EQ(design.minimum_q, 2.0);
      EXPECT_TRUE(design.components.empty());
      EXPECT_EQ(DesignFaultReason(design),
                "the loaded Q is not above 2 = sqrt(Rhigh/Rlow - 1), the L network's Q between "
                "50 Ohm and 10 Ohm");
    }
  }
  // Values that are no Q at all have their own fault, kept apart from a Q that is valid but too
  // low. Zero belongs here, although it is also below the minimum of 2.
  for (const double q : {0.0, -3.0, kNan, kInf}) {
    EXPECT_EQ(DesignPiNetwork(target, q).fault, DesignFault::kQNotValid) << q;
    EXPECT_EQ(DesignTeeNetwork(target, q).fault, DesignFault::kQNotValid) << q;
  }
  // π compares R0 with the target's parallel resistance, T with its series resistance.
  const MatchTarget complex{50, {5, 20}, 1e8};  // Rp = 85 Ω
  // Rp = (25 + 400) / 5 = 85 Ω, so the π needs a Q above sqrt(0.7), about 0.84.
  EXPECT_DOUBLE_EQ(DesignPiNetwork(complex, 0.5).minimum_q, std::sqrt(85.0 / 50.0 - 1.0));
  // The T goes by the series 5 Ω and needs more than sqrt(50/5 - 1) = 3. The same 2.5 would be
  // above the π's minimum.
  EXPECT_EQ(DesignTeeNetwork(complex, 2.5).fault, DesignFault::kQNotAboveMinimum);
}

TEST(MatchingNetwork, AnElementThatCannotAbsorbTheReactanceIsNamed) {
  // The L network's Q is 3, so the shunt inductor brings R0 to 5 + j15 Ω. Reaching j20 takes
  // another +5 Ω in series, and a capacitor's reactance is negative.
  const NetworkDesign l = DesignLNetwork({50, {5, 20}, 1e8}, Topology::kHighPassL);
  ASSERT_EQ(l.fault, DesignFault::kElementWrongSign);
  EXPECT_DOUBLE_EQ(l.absorbing_reactance, 20.0 - 15.0);
  EXPECT_EQ(DesignFaultReason(l),
            "the series capacitor at position 2 would need a reactance of 5 Ohm, which it "
            "cannot have: the target's reactance takes up more than the element gives; the "
            "other L form matches it");
  // At Q 2.5 the middle capacitor brings the impedance to 10 - j25 Ω, and the last series inductor
  // would have to add -55 Ω to reach -80. At Q 9 it starts from -j90 Ω and adds 10 Ω, which is why
  // the same target is designed below.
  const NetworkDesign tee = DesignTeeNetwork({50, {10, -80}, 1e8}, 2.5);
  ASSERT_EQ(tee.fault, DesignFault::kElementWrongSign);
  EXPECT_NE(DesignFaultReason(tee).find("a higher Q makes room for it"), std::string::npos);
  EXPECT_EQ(DesignTeeNetwork({50, {10, -80}, 1e8}, 9).fault, DesignFault::kNone);
  // R = R0: the low-pass form's shunt C would vanish, a series L alone matching 50 + j30 Ω.
  const NetworkDesign vanishing = DesignLNetwork({50, {50, 30}, 1e8}, Topology::kLowPassL);
  // The series inductor next to R0 already gives 50 + j30 Ω, so nothing is left for the shunt
  // capacitor. An element of zero counts as a refusal with the same fault as a wrong sign but a
  // different text. The high-pass form works, as its shunt inductor has to undo the series
  // capacitor first.
  ASSERT_EQ(vanishing.fault, DesignFault::kElementWrongSign);
  EXPECT_EQ(vanishing.absorbing_reactance, 0.0);
  EXPECT_EQ(DesignFaultReason(vanishing),
            "the shunt capacitor at position 2 would vanish: the target is R0 and a reactance, "
            "which one series element matches; the other L form matches it");
}

TEST(MatchingNetwork, ValuesBeyondTheDoubleRangeAreRefused) {
  // Q = sqrt(5e301), the shunt C's susceptance Q/R0 over an ω of 6.3e-300 rad/s.
  const NetworkDesign design = DesignLNetwork({50, {1e-300, 0}, 1e-300}, Topology::kLowPassL);
  // The target is positive and finite and so passes as valid. Q is about 7e150 and the susceptance
  // about 1.4e149 S, both in range; the last division by ω gives about 2e448, past the largest
  // double of about 1.8e308. The result has to be tested, not just the input.
  EXPECT_EQ(design.fault, DesignFault::kValuesOutOfRange);
  EXPECT_TRUE(design.components.empty());
  EXPECT_EQ(DesignFaultReason(design), "a component value lies beyond the range of a double");
}

TEST(MatchingNetwork, TheTargetR0ItselfNeedsNoLNetwork) {
  const MatchResult result = DesignMatch({{50, {50, 0}, 1e8}, 3, ValueSeries::kE24});
  ASSERT_EQ(result.fault, TargetFault::kNone);
  ASSERT_EQ(result.networks.size(), 4u);
  // The results stand in the order low-pass L, high-pass L, π, T. With equal resistances the L
  // forms have nothing to do, while the π and T still exist because they pass through a virtual
  // resistance of 5 Ω or 500 Ω at a Q of 3.
  EXPECT_EQ(result.networks[0].design.fault, DesignFault::kNothingToMatch);
  EXPECT_EQ(result.networks[1].design.fault, DesignFault::kNothingToMatch);
  EXPECT_EQ(result.networks[2].design.fault, DesignFault::kNone);
  EXPECT_EQ(result.networks[3].design.fault, DesignFault::kNone);
}

TEST(MatchDesign, TargetsThatCannotBeMatchedHaveOneReasonAndNoNetwork) {
  struct Case {
    // R0, then the target's resistance and reactance, then the frequency. Each case spoils a
    // single number, so the test doesn't fix which fault wins when several apply. NaN and infinity
    // must be reported as not finite, not as not positive.
    MatchTarget target;
    TargetFault fault;
  } cases[] = {
      {{50, {0, 10}, 1e8}, TargetFault::kResistanceNotPositive},
      {{50, {-5, 0}, 1e8}, TargetFault::kResistanceNotPositive},
      {{50, {kNan, 0}, 1e8}, TargetFault::kNotFinite},
      {{50, {5, kInf}, 1e8}, TargetFault::kNotFinite},
      {{50, {5, 0}, kNan}, TargetFault::kNotFinite},
      {{kInf, {5, 0}, 1e8}, TargetFault::kNotFinite},
      {{50, {5, 0}, 0}, TargetFault::kFrequencyNotPositive},
      {{50, {5, 0}, -1e8}, TargetFault::kFrequencyNotPositive},
      {{0, {5, 0}, 1e8}, TargetFault::kR0NotPositive},
      {{-50, {5, 0}, 1e8}, TargetFault::kR0NotPositive},
  };
  for (const Case& c : cases) {
    const MatchResult result = DesignMatch({c.target, 5, ValueSeries::kE24});
    EXPECT_EQ(result.fault, c.fault) << TargetFaultText(c.fault);
    EXPECT_TRUE(result.networks.empty());
    EXPECT_FALSE(TargetFaultText(result.fault).empty());
    // The single designs are called directly as well: they have to refuse a bad target themselves
    // and not rely on DesignMatch having looked at it first.
    EXPECT_EQ(DesignLNetwork(c.target, Topology::kLowPassL).fault, DesignFault::kTargetNotValid);
    EXPECT_EQ(DesignPiNetwork(c.target, 5).fault, DesignFault::kTargetNotValid);
    EXPECT_EQ(DesignTeeNetwork(c.target, 5).fault, DesignFault::kTargetNotValid);
  }
}

TEST(MatchDesign, WithoutAQTheLNetworksAloneAreDesigned) {
  const MatchResult result = DesignMatch({{50, {10, 0}, 1e8}, std::nullopt, ValueSeries::kE24});
  // Without a Q the π and T keep their places and carry a reason, so the list has the same length
  // and order with or without one.
  ASSERT_EQ(result.networks.size(), 4u);
  EXPECT_EQ(result.networks[0].design.fault, DesignFault::kNone);
  EXPECT_EQ(result.networks[1].design.fault, DesignFault::kNone);
  EXPECT_EQ(result.networks[2].design.fault, DesignFault::kQNotChosen);
  EXPECT_EQ(result.networks[3].design.fault, DesignFault::kQNotChosen);
}

TEST(MatchDesign, PortsPresentTheInputsConjugateAndTheOutputsLoad) {
  EXPECT_EQ(PortTarget(Port::kInput, {2, 8}), Complex(2, -8));
  EXPECT_EQ(PortTarget(Port::kOutput, {12, -3}), Complex(12, -3));
  // The input network: the transistor's input 2 + j8 Ω sees R0 through the network that
  // presents its conjugate.
  const Complex input(2, 8);
  const MatchResult result =
      DesignMatch({{50, PortTarget(Port::kInput, input), 4e8}, 10, ValueSeries::kE24});
  for (const MatchedNetwork& network : result.networks) {
    ASSERT_EQ(network.design.fault, DesignFault::kNone) << DesignFaultReason(network.design);
    // Ended in the transistor's own 2 + j8 Ω and not in the target: this is the circuit as it is
    // used, and it must show 50 Ω to the source.
    EXPECT_LT(RelativeError(ImpedanceAtR0End(network.design.components, 4e8, input), 50), 1e-9);
  }
}

// 50 -> 10 Ω at 100 MHz, low-pass: 63.66 pF and 31.83 nH round to 62 pF and 33 nH in E24.
// By hand: 50 Ω || 62 pF = 10.42997 - j20.31532 Ω, + j20.73451 Ω of 33 nH = 10.42997 +
// j0.41914 Ω; |Γ| = |0.42997 + j0.41914| / |20.42997 + j0.41914| = 0.0293851, a return loss
// of 30.6375 dB and a VSWR of 1.06055.
TEST(MatchDesign, RoundsToStandardValuesAndGivesTheReturnLoss) {
  const MatchResult result = DesignMatch({{50, {10, 0}, 1e8}, 5, ValueSeries::kE24});
  ASSERT_EQ(result.fault, TargetFault::kNone);
  const MatchedNetwork& low_pass = result.networks[0];
  // Taken from the exact values, before rounding, so it must still hit the target; the rounded
  // network's figures are kept separately in standard.
  EXPECT_LT(RelativeError(low_pass.presented, 10.0), 1e-9);
  const StandardNetwork& standard = low_pass.standard;
  ASSERT_TRUE(standard.rounded);
  ASSERT_EQ(standard.components.size(), 2u);
  EXPECT_NEAR(standard.components[0].value, 62e-12, 1e-24);
  EXPECT_NEAR(standard.components[1].value, 33e-9, 1e-21);
  EXPECT_NEAR(standard.presented.real(), 10.42997, 1e-5);
  EXPECT_NEAR(standard.presented.imag(), 0.41914, 1e-5);
  EXPECT_NEAR(standard.reflection, 0.0293851, 1e-7);
  EXPECT_NEAR(standard.return_loss_db, 30.6375, 1e-4);
  EXPECT_NEAR(standard.vswr, 1.06055, 1e-5);
  for (const MatchedNetwork& network : result.networks) {
    ASSERT_TRUE(network.standard.rounded) << TopologyName(network.design.topology);
    // A loose bound for all four forms: 10 dB is a reflection of about 0.32, so rounding to E24
    // may detune a network but not ruin the match.
    EXPECT_GT(network.standard.return_loss_db, 10.0) << TopologyName(network.design.topology);
  }
}

TEST(NetworkResponse, ReflectionReturnLossAndVswr) {
  // |100 - 50| / |100 + 50| = 1/3, and the VSWR of that is (1 + 1/3) / (1 - 1/3) = 2.
  EXPECT_DOUBLE_EQ(ReflectionMagnitude(100, 50), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(Vswr(1.0 / 3.0), 2.0);
  EXPECT_DOUBLE_EQ(ReturnLossDb(0.1), 20.0);
  EXPECT_EQ(ReflectionMagnitude({3, 4}, {3, 4}), 0.0);
  // The ends of the range give infinity and not an error: no reflection has an infinite return
  // loss, and full reflection an infinite VSWR.
  EXPECT_EQ(ReturnLossDb(0.0), kInf);
  EXPECT_EQ(Vswr(0.0), 1.0);
  EXPECT_EQ(Vswr(1.0), kInf);
  // Against a complex target, the conjugate is a total mismatch of a lossless load: |Γ| = 1.
  EXPECT_DOUBLE_EQ(ReflectionMagnitude({0, 4}, {0, -4}), 1.0);
  // The denominator adds the target's conjugate: 3 - j4 plus 3 - j4 is 6 - j8, so the result is
  // 8/10. Adding the target itself would give 8/6, more than a passive load can reflect.
  EXPECT_DOUBLE_EQ(ReflectionMagnitude({3, -4}, {3, 4}), 0.8);  // |-j8| / |6 - j8|
}

TEST(NetworkResponse, LaddersEvaluatedElementByElement) {
  // With ω at 1 the reactances can be read off the values: 2 H is +j2 Ω and 0.5 F is -j2 Ω.
  const double f = 1.0 / (2.0 * 3.141592653589793);  // ω = 1
  const Component series_l{Placement::kSeries, ElementKind::kInductor, 2.0};
  const Component shunt_c{Placement::kShunt, ElementKind::kCapacitor, 0.5};
  EXPECT_LT(RelativeError(ElementImpedance(series_l, f), {0, 2}), 1e-12);
  EXPECT_LT(RelativeError(ElementImpedance(shunt_c, f), {0, -2}), 1e-12);
  // The first element is the one at the R0 end. The two checks below walk the same array from
  // opposite ends and must give different results, which pins the direction of each function.
  const Component ladder[] = {shunt_c, series_l};
  // 1 Ω || -j2 Ω = (4 - j2)/5, then + j2 Ω.
  EXPECT_LT(RelativeError(ImpedanceAtTransistorEnd(ladder, f, 1.0), {0.8, 1.6}), 1e-12);
  // (1 + j2) Ω, then || -j2 Ω: (1 + j2)(-j2)/(1) = 4 - j2.
  EXPECT_LT(RelativeError(ImpedanceAtR0End(ladder, f, 1.0), {4, -2}), 1e-12);
}

TEST(StandardValues, TheSeriesAsTheTablesGiveThem) {
  EXPECT_EQ(SeriesMantissas(ValueSeries::kE12).size(), 12u);
  EXPECT_EQ(SeriesMantissas(ValueSeries::kE24).size(), 24u);
  const auto e96 = SeriesMantissas(ValueSeries::kE96);
  ASSERT_EQ(e96.size(), 96u);
  for (std::size_t i = 0; i < e96.size(); ++i) {
    // E96 follows its formula throughout: the second value is 10^(1/96) = 1.024, rounded to 1.02.
    // E24 can't be checked this way, since its 2.7 stands where the formula gives 2.6.
    EXPECT_DOUBLE_EQ(e96[i],
                     std::round(100.0 * std::pow(10.0, static_cast<double>(i) / 96.0)) / 100.0)
        << i;
  }
  const auto e12 = SeriesMantissas(ValueSeries::kE12);
  const auto e24 = SeriesMantissas(ValueSeries::kE24);
  // E12 is every second value of E24, so a slip in either table shows up here.
  for (std::size_t i = 0; i < e12.size(); ++i) EXPECT_EQ(e12[i], e24[2 * i]) << i;
  for (std::size_t i = 1; i < e24.size(); ++i) EXPECT_LT(e24[i - 1], e24[i]) << i;
}

// Nearest means the smallest ratio, as the series are spaced by ratio. Near the top of a decade
// the next one's 1.0 has to compete too: 9.6 is a factor of 1.042 from 10 but 1.055 from 9.1.
TEST(StandardValues, NearestByRatioInAnyDecade) {
  struct Case {
    double value;
    ValueSeries series;
    double nearest;
  } cases[] = {
      {63.66197724e-12, ValueSeries::kE24, 62e-12},  // 63.66/62 < 68/63.66
      {31.83098862e-9, ValueSeries::kE24, 33e-9},    // 33/31.83 < 31.83/30
      {63.66197724e-12, ValueSeries::kE12, 68e-12},
      {63.66197724e-12, ValueSeries::kE96, 63.4e-12},
      {31.83098862e-9, ValueSeries::kE96, 31.6e-9},
      {2.44, ValueSeries::kE12, 2.7},      // 2.7/2.44 < 2.44/2.2; 2.2 is nearer by difference
      {9.6e-6, ValueSeries::kE24, 10e-6},  // into the next decade
      {0.99e-9, ValueSeries::kE96, 1e-9},
      {1e-12, ValueSeries::kE24, 1e-12},
      {4.7e3, ValueSeries::kE12, 4.7e3},
      {123.0, ValueSeries::kE24, 120.0},
  };
  for (const Case& c : cases) {
    const std::optional<double> nearest = NearestStandardValue(c.value, c.series);
    ASSERT_TRUE(nearest) << c.value;
    // 1e-15 is just a few units in the last place of a double, so scaling a mantissa to its decade
    // may add hardly any error.
    EXPECT_NEAR(*nearest / c.nearest, 1.0, 1e-15) << c.value << " " << SeriesName(c.series);
  }
  // Values without a decade of their own yield no result, so the caller has to check before using
  // it.
  for (const double value : {0.0, -1e-9, kNan, kInf}) {
    EXPECT_FALSE(NearestStandardValue(value, ValueSeries::kE24)) << value;
  }
}

TEST(StandardValues, SeriesNames) {
  EXPECT_EQ(ParseSeries("E12"), ValueSeries::kE12);
  EXPECT_EQ(ParseSeries("e24"), ValueSeries::kE24);
  EXPECT_EQ(ParseSeries("E96"), ValueSeries::kE96);
  // The whole name has to match: a bare prefix, a longer number, another letter and a missing
  // letter are all refused, and so is E48, a real series that isn't offered here. The case of the
  // letter doesn't matter, as e24 shows.
  for (const char* name : {"", "E", "E48", "E2", "E244", "X24", "24"}) {
    EXPECT_FALSE(ParseSeries(name)) << name;
  }
  EXPECT_EQ(SeriesName(ValueSeries::kE96), "E96");
}

}  // namespace
}  // namespace rfstage
