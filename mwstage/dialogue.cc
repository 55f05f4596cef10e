/*
 * Drives the dialogue as a state machine: screen functions prompt, store what is typed in the
 * shared run state and name the screen that follows. Show maps a screen to its function, and
 * RunDialogue calls it until End comes back. The ways of obtaining a transistor lead through the
 * review to the action menu, where the user calculates, changes data or stops. Start must run
 * before the first calculation, because it sets the PI which that calculation reads from the
 * carried state.
 */
#include "mwstage/dialogue.h"

#include "console/console.h"
#include "console/menu_choice.h"
#include "mwstage/core.h"
#include "mwstage/listing.h"
#include "mwstage/manual_entry.h"
#include "mwstage/report.h"
#include "mwstage/review.h"
#include "mwstage/run_state.h"
#include "mwstage/search.h"

namespace mwstage {

using kit::ChooseOption;
using kit::ClearScreen;
using kit::Ending;
using kit::InputNumber;
using kit::kMicrowaveMenu;
using kit::Line;
using kit::PrintNumber;
using kit::PrintText;
using kit::operator""_cp866;

namespace {

// Goes to the method menu even when reached from the action menu with a transistor already loaded;
// choice 4 there keeps that transistor and goes on to the review.
Screen FrequencyAndPower() {
  RunState& s = State();
  Line("");
  Line("ВВЕДИТЕ ЗНАЧЕНИЕ РАБОЧЕЙ ЧАСТОТЫ (ГЦ)"_cp866);
  s.F = InputNumber();
  Line("ВВЕДИТЕ ЗНАЧЕНИЕ ВЫХОДНОЙ МОЩНОСТИ (ВТ) "_cp866);
  s.P1 = InputNumber();
  return Screen::MethodMenu;
}

Screen MethodMenu() {
  Line("ВЫБЕРИТЕ СПОСОБ ВВОДА ПАРАМЕТРОВ ТРАНЗИСТОРА:"_cp866);
  Line("");
  Line("1 - ПОИСК ТРАНЗИСТОРА В ЭЛЕКТРОННОМ КАТАЛОГЕ"_cp866);
  Line("2 - ВВОД ПАРАМЕТРОВ ТР-РА ИЗ ЭЛЕКТР. КАТАЛОГА"_cp866);
  Line("3 - РУЧНОЙ ВВОД ПАРАМЕТРОВ ИЗ ВНЕШНИХ СПРАВОЧНИКОВ"_cp866);
  Line("4 - ПАРАМЕТРЫ ТРАНЗИСТОРА УЖЕ ВВЕДЕНЫ"_cp866);
  State().method_choice = InputNumber();
  // The entries stand in the order of the printed choices, and the option is lowered by one to
  // index them: 3 gives kMethods[2], ManualEntry. The 4 passed to ChooseOption must match the
  // length of the table.
  constexpr Screen kMethods[] = {Screen::Search, Screen::Listing, Screen::ManualEntry,
                                 Screen::Review};
  return kMethods[ChooseOption(State().method_choice, 4, 1, kMicrowaveMenu) - 1];
}

Screen ActionMenu() {
  Line("ВЫПОЛНИТЬ РАСЧЕТ (1)?   ВЫБРАТЬ ДРУГОЙ ТРАНЗИСТОР(2)?"_cp866);
  Line("ЗАДАТЬ ДРУГИЕ ЗНАЧЕНИЯ ЧАСТОТЫ F И МОЩНОСТИ P1 (3)?"_cp866);
  Line("ЗАДАТЬ ДРУГИЕ НАПРЯЖЕНИЯ ПИТАНИЯ U0 И СМЕЩЕНИЯ U4(4)?"_cp866);
  Line("ОКОНЧИТЬ ПРОГРАММУ (5)"_cp866);
  State().action_choice = InputNumber();
  constexpr Screen kActions[] = {Screen::Calculation, Screen::MethodMenu, Screen::FrequencyAndPower,
                                 Screen::SupplyAndBias, Screen::End};
  return kActions[ChooseOption(State().action_choice, 5, 4, kMicrowaveMenu) - 1];
}

// Changes the current parameter set in place, so the other parameters stay as they were loaded,
// typed or left by the last calculation.
Screen SupplyAndBias() {
  TransistorParameters& t = State().transistor;
  Line("ЗАДАЙТЕ НАПРЯЖЕНИЕ ПИТАНИЯ"_cp866);
  t.U0 = InputNumber();
  Line("ЗАДАЙТЕ НАПРЯЖЕНИЕ СМЕЩЕНИЯ"_cp866);
  t.U4 = InputNumber();
  return Screen::Review;
}

/// The heading line, the calculation of the connection, its warnings and the report. The run
/// keeps the parameter set as the calculation leaves it (a raised U0), PI, RL and γ1.
Screen Calculation() {
  RunState& s = State();
  const bool common_emitter = SchemeOf(s.transistor) == Scheme::CommonEmitter;
  for (int i = 0; i < 6; ++i) Line("");
  PrintText(s.name, Ending::Stay);
  PrintText(common_emitter ? " ,ОБЩИЙ ЭМИТТЕР, F="_cp866 : " ,ОБЩАЯ БАЗА, F="_cp866, Ending::Stay);
  PrintNumber(s.F, Ending::EndLine);
  const StageOutcome outcome = StageCalculation({s.transistor, s.F, s.P1, s.carried});
  PrintWarnings(outcome);
  // Stored back so that a repeated calculation starts from the values this one ended with, not
  // from those first entered.
  s.transistor = outcome.transistor;
  s.carried = outcome.carried();
  ResultsReport(outcome);
  return Screen::ActionMenu;
}

void End() {
  Line("");
  Line("************ КОНЕЦ ПРОГРАММЫ **************"_cp866);
  Line("");
}

}  // namespace

void Start() {
  ClearScreen();
  State().carried.PI = kStartPi;
  Line("      РАСЧЕТ УСИЛИТЕЛЯ МОЩНОСТИ СВЧ "_cp866);
  Line("     (Электронный режим транзистора) "_cp866);
}

Screen Show(Screen screen) {
  switch (screen) {
    case Screen::FrequencyAndPower: return FrequencyAndPower();
    case Screen::MethodMenu: return MethodMenu();
    case Screen::Search: return SearchScreen() ? Screen::Review : Screen::MethodMenu;
    case Screen::Listing: CatalogueListing(); return Screen::Review;
    case Screen::ManualEntry: ManualEntry(); return Screen::Review;
    case Screen::Review: ParameterReview(); return Screen::ActionMenu;
    case Screen::ActionMenu: return ActionMenu();
    case Screen::SupplyAndBias: return SupplyAndBias();
    case Screen::Calculation: return Calculation();
    case Screen::End: End(); return Screen::End;
  }
  // Reached only for a value outside the enumeration; it ends the dialogue.
  return Screen::End;
}

void RunDialogue() {
  Start();
  Screen screen = Screen::FrequencyAndPower;
  while (screen != Screen::End) screen = Show(screen);
  // The loop stops on End without showing it, so the banner is printed here, once.
  Show(Screen::End);
}

}  // namespace mwstage
