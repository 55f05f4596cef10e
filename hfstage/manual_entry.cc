/*
 * Fills the working parameter set from the keyboard and passes control on to the review. Each row
 * of the prompt table pairs a text with the member it fills, so one loop serves the whole set and
 * the row order is the order of the questions. The answers go straight into the shared run state.
 */
#include "hfstage/manual_entry.h"

#include <string_view>

#include "console/console.h"
#include "console/cp866.h"
#include "hfstage/lines.h"
#include "hfstage/run_state.h"

namespace hfstage {

using kit::EmptyLine;
using kit::Ending;
using kit::InputNumber;
using kit::InputText;
using kit::Line;
using kit::PrintText;
using kit::Single;
using kit::operator""_cp866;

namespace {

/// One prompt of the manual entry and the value it fills.
struct Prompt {
  std::string_view text;
  // A pointer to member names a field without naming an object, so the table can be constexpr; the
  // loop binds it to the parameter set.
  Single TransistorValues::*value;
};

// The "A" of the I6 prompt is Latin, the "А" of the I9 prompt Cyrillic.
// clang-format off
constexpr Prompt kPrompts[] = {
    {"ГРАНИЧНАЯ ЧАСТОТА (ГЦ) F1="_cp866, &TransistorValues::F1},
    {"СОПРОТИВЛЕНИЕ БАЗЫ (ОМ)R3="_cp866, &TransistorValues::R3},
    {"СОПРОТИВЛЕНИЕ ЭМИТТЕРА (ОМ)R2="_cp866, &TransistorValues::R2},
    {"ПОЛНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C0="_cp866, &TransistorValues::C0},
    {"АКТИВНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C1="_cp866, &TransistorValues::C1},
    {"ЕМКОСТЬ ЭМИТТЕРА (Ф) C ="_cp866, &TransistorValues::C},
    {"ИНДУКТИВНОСТЬ ВВОДА ЭМИТТЕРА (Г) L ="_cp866, &TransistorValues::L},
    {"ИНДУКТИВНОСТЬ ВВОДА БАЗЫ (Г) L1="_cp866, &TransistorValues::L1},
    {"ДОПУСТИМЫЙ ТОК КОЛЛЕКТОРА (A) I6="_cp866, &TransistorValues::I6},
    {"СТАТИЧЕСКИЙ КОЭФФИЦИЕНТ ПЕРЕДАЧИ ТОКА B="_cp866, &TransistorValues::B},
    {"ДОПУСТИМЫЙ ТОК БАЗЫ (А) I9="_cp866, &TransistorValues::I9},
    {"ДОПУСТИМОЕ НАПРЯЖЕНИЕ КОЛЛЕКТОРА (В) U0="_cp866, &TransistorValues::U0},
    {"ДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ (В) U3="_cp866, &TransistorValues::U3},
    {"НАПРЯЖЕНИЕ ПРИВЕДЕНИЯ ПО БАЗЕ (В) E1="_cp866, &TransistorValues::E1},
    {"МАКСИМАЛЬНАЯ МОЩНОСТЬ РАССЕЯНИЯ (ВТ) P3="_cp866, &TransistorValues::P3},
    {"ГРАНИЧНАЯ КРУТИЗНА (СМ) S1="_cp866, &TransistorValues::S1},
    {"ЧАСТОТА В ТИПОВОМ РЕЖИМЕ (ГЦ) F2="_cp866, &TransistorValues::F2},
    {"КОЭФФ. УСИЛЕНИЯ В ТИПОВОМ РЕЖИМЕ K1="_cp866, &TransistorValues::K1},
    {"МОЩНОСТЬ В ТИПОВОМ РЕЖИМЕ P4="_cp866, &TransistorValues::P4},
    {"НАПРЯЖЕНИЕ ПИТАНИЯ (В) E="_cp866, &TransistorValues::E},
};
// clang-format on

}  // namespace

Screen ManualEntry() {
  // A reference is needed here: with a copy, the answers would be lost on return.
  RunState& s = State();
  Line("ВВОДИТЕ ПАРАМЕТРЫ ТРАНЗИСТОРА"_cp866);
  EmptyLine();
  Line("ВВЕДИТЕ НАЗВАНИЕ ТРАНЗИСТОРА (НАПР.2Т909А) "_cp866);
  s.TITLE = InputText();
  for (const Prompt& prompt : kPrompts) {
    PrintText(prompt.text, Ending::Stay);
    // The dot binds tighter than ".*", so this reads as s.transistor.*(prompt.value); the first
    // row therefore writes s.transistor.F1.
    s.transistor.*prompt.value = InputNumber();
  }
  return Screen::Review;
}

}  // namespace hfstage
