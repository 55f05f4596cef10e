/*
 * Drives the program as a state machine: each screen function does its input and output and
 * returns the Screen to show next, and one loop keeps calling Show until that is Screen::End. The
 * screens pass nothing to each other directly; F, P1, T, the working transistor values and the
 * last results live in the shared run state. The calculation screen hands these values to the core
 * and prints what comes back.
 */
#include "hfstage/dialogue.h"

#include "console/console.h"
#include "console/cp866.h"
#include "console/menu_choice.h"
#include "hfstage/core.h"
#include "hfstage/limit_checks.h"
#include "hfstage/lines.h"
#include "hfstage/manual_entry.h"
#include "hfstage/report.h"
#include "hfstage/review.h"
#include "hfstage/run_state.h"
#include "hfstage/search.h"
#include "hfstage/selection.h"

namespace hfstage {

using kit::ChooseOption;
using kit::EmptyLine;
using kit::Ending;
using kit::InputNumber;
using kit::kHighFrequencyMenu;
using kit::Line;
using kit::PrintText;
using kit::Single;
using kit::operator""_cp866;

namespace {

/// Prints a prompt line and stores the numeric entry below it.
void AskValue(std::string_view prompt, Single* value) {
  Line(prompt);
  *value = InputNumber();
}

/// The screen operation of each screen but the end.
Screen Show(Screen screen) {
  // End has no screen function; the loop in RunDialogue tests for it before calling Show, so this
  // case only completes the switch.
  switch (screen) {
    case Screen::Conditions: return Conditions();
    case Screen::MethodMenu: return MethodMenu();
    case Screen::Search: return Search();
    case Screen::Listing: return Listing();
    case Screen::Selection: return Selection();
    case Screen::ManualEntry: return ManualEntry();
    case Screen::Review: return Review();
    case Screen::ActionMenu: return ActionMenu();
    case Screen::Calculation: return Calculation();
    case Screen::SupplyAndCapacitance: return SupplyAndCapacitance();
    case Screen::End: break;
  }
  return Screen::End;
}

}  // namespace

void Title() {
  Line("      РАСЧЕТ УСИЛИТЕЛЯ МОЩНОСТИ ВЧ "_cp866);
  Line("     (Электронный режим транзистора) "_cp866);
}

Screen Conditions() {
  // Answers go straight into the run state, while the transistor values stay as they were. That
  // lets a user change the conditions and then take option 4 of the method menu to recalculate
  // with the same transistor.
  RunState& s = State();
  EmptyLine();
  AskValue("ВВЕДИТЕ ЗНАЧЕНИЕ РАБОЧЕЙ ЧАСТОТЫ (ГЦ)"_cp866, &s.F);
  AskValue("ВВЕДИТЕ ЗНАЧЕНИЕ ВЫХОДНОЙ МОЩНОСТИ (ВТ) "_cp866, &s.P1);
  AskValue("ВВЕДИТЕ ЗНАЧЕНИЕ УГЛА ОТСЕЧКИ (ГРД)"_cp866, &s.T);
  return Screen::MethodMenu;
}

Screen MethodMenu() {
  Line("ВЫБЕРИТЕ СПОСОБ ВВОДА ПАРАМЕТРОВ ТРАНЗИСТОРА:"_cp866);
  EmptyLine();
  Line("1 - ПОИСК ТРАНЗИСТОРА В ЭЛЕКТРОННОМ КАТАЛОГЕ"_cp866);
  Line("2 - ВВОД ПАРАМЕТРОВ ТР-РА ИЗ ЭЛЕКТР. КАТАЛОГА"_cp866);
  Line("3 - РУЧНОЙ ВВОД ПАРАМЕТРОВ ИЗ ВНЕШНИХ СПРАВОЧНИКОВ"_cp866);
  Line("4 - ПАРАМЕТРЫ ТРАНЗИСТОРА УЖЕ ВВЕДЕНЫ"_cp866);
  // Indexed by the option chosen, 1 to 4 (the first entry is never chosen).
  constexpr Screen kNext[] = {Screen::Search, Screen::Search, Screen::Listing, Screen::ManualEntry,
                              Screen::Calculation};
  // The choice indexes the table without a further check, so the limit 4 must match its last
  // index. Answer 3, for example, gives kNext[3], the manual entry.
  return kNext[ChooseOption(InputNumber(), 4, 1, kHighFrequencyMenu)];
}

Screen ActionMenu() {
  Line("ВЫПОЛНИТЬ РАСЧЕТ (1)?   ВЫБРАТЬ ДРУГОЙ ТРАНЗИСТОР(2)?"_cp866);
  PrintText("ЗАДАТЬ ДРУГИЕ ЗНАЧЕНИЯ ЧАСТОТЫ  F,  МОЩНОСТИ  P1,  УГЛА"_cp866, Ending::Zone);
  Line("ОТСЕЧКИ T (3)?"_cp866);
  Line("ЗАДАТЬ ДРУГИЕ НАПРЯЖЕНИЯ ПИТАНИЯ E И ЕМКОСТЬ ЭМИТТЕРА C (4)?"_cp866);
  Line("ОКОНЧИТЬ ПРОГРАММУ (5)?"_cp866);
  // Indexed by the option chosen, 1 to 5 (the first entry is never chosen).
  constexpr Screen kNext[] = {Screen::SupplyAndCapacitance, Screen::Calculation,
                              Screen::MethodMenu,           Screen::Conditions,
                              Screen::SupplyAndCapacitance, Screen::End};
  // Same scheme with five options: answer 2 gives kNext[2], the method menu, and 5 gives End,
  // which stops the loop.
  return kNext[ChooseOption(InputNumber(), 5, 4, kHighFrequencyMenu)];
}

Screen SupplyAndCapacitance() {
  RunState& s = State();
  AskValue("ЗАДАЙТЕ НАПРЯЖЕНИЕ ПИТАНИЯ"_cp866, &s.transistor.E);
  AskValue("ЗАДАЙТЕ ЕМКОСТЬ ЭМИТТЕРА"_cp866, &s.transistor.C);
  return Screen::Review;
}

Screen Calculation() {
  RunState& s = State();
  const StageInputs inputs = CalculationInputs(s);
  const StageOutcome outcome = StageCalculation(inputs);
  // Stored before anything is shown, and after a failed check too, because the next calculation
  // takes these results as its previous ones.
  s.results = outcome.results;
  // Neither branch below handles a calculation fault, so this relies on FaultDisplay ending the
  // program. A fault of a report value passes on to ResultsReport, which receives the whole
  // outcome.
  if (outcome.fault && outcome.fault->place == FaultPlace::Calculation) {
    FaultDisplay(*outcome.fault);
  }
  if (outcome.failed_check != LimitCheck::None) {
    LimitCheckMessage(outcome.failed_check);
  } else {
    ResultsReport(inputs, outcome);
  }
  return Screen::ActionMenu;
}

void RunDialogue() {
  Title();
  for (Screen screen = Screen::Conditions; screen != Screen::End;) screen = Show(screen);
}

}  // namespace hfstage
