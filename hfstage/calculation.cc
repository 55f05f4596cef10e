#include "hfstage/calculation.h"

#include "console/formula.h"
#include "hfstage/run_state.h"

using namespace kit;

namespace {

// What a step returns when the calculation goes on.
constexpr int kGoOn = 0;

/// FB² + 1, with FB = F·B / F1 formed anew wherever it occurs.
long double FrequencyTerm() {
  const RunState& s = State();
  return Square(s.F * s.B / s.F1) + 1;
}

int Step01() {
  AtStep("ST01");
  State().PI = 3.14159f;
  return kGoOn;
}

int Step02() {
  AtStep("ST02");
  RunState& s = State();
  s.theta = s.PI * s.T / 180;
  return kGoOn;
}

int Step03() {
  AtStep("ST03");
  RunState& s = State();
  s.RS = 1 / s.S1;
  return kGoOn;
}

int Step04() {
  AtStep("ST04");
  RunState& s = State();
  s.alpha0 = ((Sin(s.theta) - s.theta * Cos(s.theta)) / s.PI) / (1 - Cos(s.theta));
  return kGoOn;
}

int Step05() {
  AtStep("ST05");
  RunState& s = State();
  s.alpha1 = ((s.theta - Sin(s.theta) * Cos(s.theta)) / s.PI) / (1 - Cos(s.theta));
  return kGoOn;
}

int Step06() {
  AtStep("ST06");
  RunState& s = State();
  s.gamma1 = (s.theta - Sin(s.theta) * Cos(s.theta)) / s.PI;
  return kGoOn;
}

int Step07() {
  AtStep("ST07");
  RunState& s = State();
  s.Q = 8 * s.RS * s.P1 / (s.alpha1 * Square(s.E));
  return kGoOn;
}

/// Check 1: the transistor cannot deliver P1 at this supply voltage. Q = 1 passes.
int Step08() { return State().Q > 1 ? 1 : kGoOn; }

int Step09() {
  AtStep("ST09");
  RunState& s = State();
  s.UK = (0.5f * Sqrt(1 - s.Q) + 0.5f) * s.E;
  return kGoOn;
}

int Step10() {
  AtStep("ST10");
  RunState& s = State();
  s.UKM = s.UK + s.E;
  return kGoOn;
}

int Step11() {
  AtStep("ST11");
  RunState& s = State();
  s.psi = s.PI - s.theta;
  return kGoOn;
}

int Step12() {
  AtStep("ST12");
  RunState& s = State();
  // Only the second term is divided by PI.
  s.GPSI = Sin(s.psi) - s.psi * Cos(s.psi) / s.PI;
  return kGoOn;
}

/// Check 2: the permissible collector voltage is not above the peak UK + E.
int Step13() { return State().U0 <= State().UKM ? 2 : kGoOn; }

int Step14() {
  AtStep("ST14");
  RunState& s = State();
  s.IK = 2 * s.P1 / s.UK;
  return kGoOn;
}

int Step15() {
  AtStep("ST15");
  RunState& s = State();
  s.IK0 = s.IK * s.alpha0 / s.alpha1;
  return kGoOn;
}

/// Check 3: the permissible collector current is not above its direct component.
int Step16() { return State().I6 <= State().IK0 ? 3 : kGoOn; }

int Step17() {
  AtStep("ST17");
  RunState& s = State();
  s.P0 = s.IK0 * s.E;
  return kGoOn;
}

int Step18() {
  AtStep("ST18");
  RunState& s = State();
  s.eta = s.P1 / s.P0;
  return kGoOn;
}

int Step19() {
  AtStep("ST19");
  RunState& s = State();
  s.PD = s.P0 - s.P1;
  return kGoOn;
}

/// Check 4: the maximum dissipated power is not above the collector dissipation.
int Step20() { return State().P3 <= State().PD ? 4 : kGoOn; }

int Step21() {
  AtStep("ST21");
  RunState& s = State();
  s.RL = s.UK / s.IK;
  return kGoOn;
}

int Step22() {
  AtStep("ST22");
  RunState& s = State();
  s.XCE = s.B / (2 * s.PI * s.F1 * s.C);
  return kGoOn;
}

int Step23() {
  AtStep("ST23");
  RunState& s = State();
  s.A0 = 1 + 2 * s.PI * s.gamma1 * s.F1 * s.C0 * s.RL;
  return kGoOn;
}

int Step24() {
  AtStep("ST24");
  RunState& s = State();
  s.IB = s.A0 * s.IK * Sqrt(FrequencyTerm()) / (s.B * s.gamma1);
  return kGoOn;
}

int Step25() {
  AtStep("ST25");
  RunState& s = State();
  s.UB = Abs(s.E1 - s.IB * (1 + Cos(s.theta)) * s.XCE / Sqrt(FrequencyTerm()));
  return kGoOn;
}

/// Check 5: the permissible base voltage is not above the extreme base voltage.
int Step26() { return State().U3 <= State().UB ? 5 : kGoOn; }

int Step27() {
  AtStep("ST27");
  RunState& s = State();
  s.IB0 = s.IK0 / s.B;
  return kGoOn;
}

int Step28() {
  AtStep("ST28");
  RunState& s = State();
  s.IE0 = s.IB0 + s.IK0;
  return kGoOn;
}

/// Check 6: the permissible base current is not above its direct component.
int Step29() { return State().I9 <= State().IB0 ? 6 : kGoOn; }

int Step30() {
  AtStep("ST30");
  RunState& s = State();
  s.EB = s.E1 - s.IB * s.GPSI * s.XCE / Sqrt(FrequencyTerm()) + s.R3 * s.IB0 + s.R2 * s.IE0;
  return kGoOn;
}

int Step31() {
  AtStep("ST31");
  RunState& s = State();
  s.RA = (s.R3 * (1 + 2 * s.PI * s.gamma1 * s.F1 * s.C1 * s.RL) + s.R2 +
          2 * s.PI * s.gamma1 * s.F1 * s.L) /
         s.A0;
  return kGoOn;
}

int Step32() {
  AtStep("ST32");
  RunState& s = State();
  s.LIN = s.L / s.A0 + s.L1;
  return kGoOn;
}

int Step33() {
  AtStep("ST33");
  RunState& s = State();
  // The 1 is a pure number added to the two resistance terms, as the formula has it.
  s.RB = (s.B * s.gamma1 * s.R2 + 1 + s.R3) / s.A0 - s.RA + (1 - s.gamma1) * s.XCE;
  return kGoOn;
}

int Step34() {
  AtStep("ST34");
  RunState& s = State();
  s.RIN = s.RB / FrequencyTerm() + s.RA;
  return kGoOn;
}

int Step35() {
  AtStep("ST35");
  RunState& s = State();
  s.XIN = 2 * s.PI * s.F * s.LIN - (s.B * s.RB * s.F / s.F1) / FrequencyTerm();
  return kGoOn;
}

int Step36() {
  AtStep("ST36");
  RunState& s = State();
  s.PEX = 0.5f * Square(s.IB) * s.RIN;
  return kGoOn;
}

int Step37() {
  AtStep("ST37");
  RunState& s = State();
  s.KP = s.P1 / s.PEX;
  return kGoOn;
}

// The steps in order; a check step returns the number of its check when it fails.
constexpr int (*kSteps[kStageSteps])() = {
    Step01, Step02, Step03, Step04, Step05, Step06, Step07, Step08, Step09, Step10,
    Step11, Step12, Step13, Step14, Step15, Step16, Step17, Step18, Step19, Step20,
    Step21, Step22, Step23, Step24, Step25, Step26, Step27, Step28, Step29, Step30,
    Step31, Step32, Step33, Step34, Step35, Step36, Step37,
};

}  // namespace

int StageStep(int number) { return kSteps[number - 1](); }

int StageCalculation() {
  for (int number = 1; number <= kStageSteps; ++number) {
    if (const int failed_check = StageStep(number); failed_check != 0) return failed_check;
  }
  return 0;
}
