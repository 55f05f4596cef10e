/*
 * Shows the working data on one screen so that the user can check it. Everything comes from the
 * shared run state, which is read and left unchanged; the 24 values go out as six lines of four.
 */
#include "mwstage/review.h"

#include <string_view>

#include "console/console.h"
#include "mwstage/run_state.h"

namespace mwstage {

using kit::ClearScreen;
using kit::Ending;
using kit::PrintLabelled;
using kit::PrintText;
using kit::operator""_cp866;

namespace {

/// A label and the value shown after it.
struct Pair {
  // A view that owns no text; the labels given here are string literals, which outlive it.
  std::string_view label;
  float value;
};

// Takes exactly four pairs. A fifth would not compile, but a missing one would be filled with an
// empty label and 0.
void PrintLineOfPairs(const Pair (&pairs)[4]) {
  for (int i = 0; i < 4; ++i) {
    // The first three pairs end by moving to the next print zone and the fourth ends the line,
    // which keeps the columns aligned.
    PrintLabelled(pairs[i].label, pairs[i].value, i < 3 ? Ending::Zone : Ending::EndLine);
  }
}

void PrintPairs() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  // After "U3=" the review always shows the fixed cut-off voltage, whatever U3 holds.
  constexpr float kCutOffVoltage = 0.7f;
  PrintLineOfPairs({{"F=", s.F}, {"P1=", s.P1}, {"F1=", t.F1}, {"R1 =", t.R1}});
  PrintLineOfPairs({{"R2=", t.R2}, {"R3=", t.R3}, {"C1=", t.C1}, {"C2=", t.C2}});
  PrintLineOfPairs({{"C3=", t.C3}, {"L1=", t.L1}, {"L2=", t.L2}, {"L3=", t.L3}});
  PrintLineOfPairs({{"H=", t.H}, {"T=", t.T}, {"U1=", t.U1}, {"U2=", t.U2}});
  PrintLineOfPairs({{"U4=", t.U4}, {"U3=", kCutOffVoltage}, {"P2=", t.P2}, {"S1=", t.S1}});
  PrintLineOfPairs({{"F2=", t.F2}, {"K1=", t.K1}, {"P3=", t.P3}, {"U0=", t.U0}});
}

}  // namespace

void ParameterReview() {
  ClearScreen();
  for (int i = 0; i < 5; ++i) PrintText("", Ending::EndLine);
  PrintText("ЧАСТОТА F И МОЩНОСТЬ P1 УСИЛИТЕЛЯ, ПАРАМЕТРЫ ТРАНЗИСТОРА"_cp866, Ending::EndLine);
  PrintText("", Ending::EndLine);
  PrintText("                     ", Ending::Stay);
  PrintText(State().name, Ending::EndLine);
  PrintText("", Ending::EndLine);
  PrintPairs();
  PrintText("", Ending::EndLine);
  PrintText("", Ending::EndLine);
  PrintText("ПРОВЕРЬТЕ ВВЕДЕННЫЕ ДАННЫЕ"_cp866, Ending::EndLine);
}

}  // namespace mwstage
