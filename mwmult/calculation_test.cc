/*
 * Runs the calculation on one fixed parameter set and compares the results with known figures,
 * then checks how a pause line is read as a command. The calculation tests share the run state:
 * each one writes the parameters there, calls the steps and reads the mode back, so the parameters
 * must be set before the call.
 */
#include "mwmult/calculation.h"

#include <gtest/gtest.h>

#include "mwmult/number_fields.h"
#include "mwmult/pause.h"
#include "mwmult/run_state.h"

namespace {

/// The illustration file of the parameter format, with IR raised to 3 A.
ParameterSet Illustration() {
  ParameterSet p;
  p.PN = 5.0f, p.U0 = 28.0f, p.FV = 2e9f, p.N = 2, p.Q = 90.0f, p.H = 30.0f, p.U = 0.7f;
  p.SG = 1.5f, p.FG = 3e9f, p.C1 = 10e-12f, p.C2 = 100e-12f, p.RB = 1.0f, p.RA = 0.3f;
  p.RK = 2.0f, p.L1 = 1e-9f, p.L2 = 1e-9f, p.L3 = 0.5e-9f, p.IR = 3.0f, p.T = 60.0f;
  return p;
}

// The two constants differ by about 2.5E-6, roughly ten single-precision steps at this size, so
// the shorter value is a distinct number.
TEST(CalculationTest, PiIsTheSingleNearestToThreePointOneFourOneFiveNine) {
  EXPECT_EQ(static_cast<float>(kPi), 3.14159f);
  EXPECT_NE(static_cast<float>(kPi), 3.14159265f);
}

TEST(CalculationTest, NinetyDegreeCoefficientsToFourDigits) {
  ::Run().parameters = Illustration();
  CalculateVoltageAndAmplitude();
  const ModeResults& m = ::Run().mode;
  EXPECT_NEAR(m.alpha[0], 0.3183f, 0.00005f);
  EXPECT_NEAR(m.gamma[0], 0.3183f, 0.00005f);
  EXPECT_NEAR(m.alpha[1], 0.5000f, 0.00005f);
  EXPECT_NEAR(m.gamma[1], 0.5000f, 0.00005f);
  EXPECT_NEAR(m.alpha[2], 0.2122f, 0.00005f);
  EXPECT_NEAR(m.gamma[2], 0.2122f, 0.00005f);
  // The angle is not exactly a right angle, so alpha3 is small but not zero.
  EXPECT_GT(m.alpha[3], 2.5e-7f);
  // QR falls short of a right angle by about d = 1.27E-6; the two sine terms then add up to 2*d,
  // and 2*d/(3*PI) is about 2.7E-7.
  EXPECT_LT(m.alpha[3], 2.9e-7f);
  // gamma = alpha * (1 - cos QR), and cos QR is a little above zero.
  EXPECT_LT(m.gamma[1], m.alpha[1]);
}

TEST(CalculationTest, TheIllustrationGivesACollectorVoltageOf26Point15) {
  ::Run().parameters = Illustration();
  CalculateVoltageAndAmplitude();
  // The field shows three significant digits; the next check holds UK to within 0.005.
  EXPECT_EQ(RealField(::Run().mode.UK), "     26.1    ");
  EXPECT_NEAR(::Run().mode.UK, 26.15f, 0.005f);
  EXPECT_EQ(static_cast<float>(::Run().mode.IN), static_cast<float>(5.0f * 2 / ::Run().mode.UK));
}

TEST(CalculationTest, TheDirectCurrentCoefficientIsAlwaysAlphaZero) {
  ::Run().parameters = Illustration();
  CalculateVoltageAndAmplitude();
  ModeResults& m = ::Run().mode;
  // RL is filled in by hand as UK/IN, the value step 7 would store, because the currents depend on
  // it.
  m.RL = m.UK / m.IN;
  CalculateFromAmplitude();
  // N is 2, so IM divides by alpha2, yet IK multiplies by alpha0: 2.775 * 0.3183 = 0.883.
  EXPECT_FLOAT_EQ(m.IM, static_cast<float>(m.IKN / m.alpha[2]));
  EXPECT_FLOAT_EQ(m.IK, static_cast<float>(m.IM * m.alpha[0]));
  EXPECT_EQ(RealField(m.IM), "     2.78    ");
  EXPECT_EQ(RealField(m.IK), "     .883    ");
}

// Trailing blanks are dropped before the length is judged, so "x" followed by blanks is no
// command, while leading blanks are kept and counted.
TEST(PauseCommandTest, TwoOrMoreCharactersAreACommand) {
  EXPECT_EQ(PauseCommand(""), "");
  EXPECT_EQ(PauseCommand("x"), "");
  EXPECT_EQ(PauseCommand("x \t "), "");
  EXPECT_EQ(PauseCommand("ab"), "ab");
  EXPECT_EQ(PauseCommand("ls -l  \t"), "ls -l");
  EXPECT_EQ(PauseCommand("  x"), "  x");
}

}  // namespace
