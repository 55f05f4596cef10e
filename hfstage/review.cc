#include "hfstage/review.h"

#include <string_view>

#include "console/console.h"
#include "console/cp866.h"
#include "hfstage/lines.h"
#include "hfstage/run_state.h"

namespace hfstage {

using kit::EmptyLine;
using kit::Ending;
using kit::Line;
using kit::PrintText;
using kit::Single;
using kit::ValueLine;
using kit::operator""_cp866;

namespace {

/// One value line of the review and the value it shows.
struct ShownValue {
  std::string_view label;
  Single TransistorValues::*value;
};

// The one-letter labels carry a blank after "=" so that all numbers line up.
// clang-format off
constexpr ShownValue kValues[] = {
    {"F1=", &TransistorValues::F1}, {"R3=", &TransistorValues::R3},
    {"R2=", &TransistorValues::R2}, {"C0=", &TransistorValues::C0},
    {"C1=", &TransistorValues::C1}, {"C= ", &TransistorValues::C},
    {"L= ", &TransistorValues::L},  {"L1=", &TransistorValues::L1},
    {"I6=", &TransistorValues::I6}, {"B= ", &TransistorValues::B},
    {"I9=", &TransistorValues::I9}, {"U0=", &TransistorValues::U0},
    {"U3=", &TransistorValues::U3}, {"E1=", &TransistorValues::E1},
    {"P3=", &TransistorValues::P3}, {"S1=", &TransistorValues::S1},
    {"F2=", &TransistorValues::F2}, {"K1=", &TransistorValues::K1},
    {"P4=", &TransistorValues::P4}, {"E= ", &TransistorValues::E},
};
// clang-format on

/// The heading, the title and the conditions, with the first pause.
void ConditionsShown() {
  const RunState& s = State();
  EmptyLine();
  Line("ЧАСТОТА F И МОЩНОСТЬ P1 УСИЛИТЕЛЯ, ПАРАМЕТРЫ ТРАНЗИСТОРА"_cp866);
  PrintText("                     ", Ending::Stay);
  Line(s.TITLE);
  EmptyLine();
  ValueLine("F=", s.F);
  ValueLine("P1=", s.P1);
  ValueLine("T=", s.T);
  Line("ПРОДОЛЖАТЬ ? (1)"_cp866);
  Pause();
}

}  // namespace

Screen Review() {
  const RunState& s = State();
  ConditionsShown();
  for (const ShownValue& shown : kValues) ValueLine(shown.label, s.transistor.*shown.value);
  Line("ПРОВЕРЬТЕ ВВЕДЕННЫЕ ДАННЫЕ"_cp866);
  Line("ПРОДОЛЖАТЬ ?  (1)"_cp866);
  Pause();
  return Screen::ActionMenu;
}

}  // namespace hfstage
