/*
 * Fills the run's name and parameter set from typed lines. A table pairs each prompt with the
 * member it fills, and ManualEntry walks it from top to bottom, so the order of the table is the
 * order in which the numbers must be typed. The name comes first and outside the table, because it
 * is text and the table holds only numeric members.
 */
#include "mwstage/manual_entry.h"

#include <string_view>

#include "console/console.h"
#include "mwstage/run_state.h"

namespace mwstage {

using kit::Ending;
using kit::InputNumber;
using kit::InputText;
using kit::PrintText;
using kit::Single;
using kit::operator""_cp866;

namespace {

/// One numeric prompt: its text and the member of the parameter set it fills.
struct Prompt {
  std::string_view text;
  // A pointer to a member, not to a value, so the constant table is tied to no particular
  // parameter set; ManualEntry applies it to the one in the run state.
  Single TransistorParameters::*quantity;
};

// The symbols are Latin letters; U4 and U3 come between U2 and P2.
// clang-format off
const Prompt kPrompts[] = {
    {"ГРАНИЧНАЯ ЧАСТОТА (ГЦ) F1="_cp866, &TransistorParameters::F1},
    {"СОПРОТИВЛЕНИЕ БАЗЫ (ОМ)R1="_cp866, &TransistorParameters::R1},
    {"СОПРОТИВЛЕНИЕ КОЛЛЕКТОРА (ОМ)R2="_cp866, &TransistorParameters::R2},
    {"СОПРОТИВЛЕНИЕ ЭМИТТЕРА (ОМ)R3="_cp866, &TransistorParameters::R3},
    {"ПОЛНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C1="_cp866, &TransistorParameters::C1},
    {"АКИВНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C2="_cp866, &TransistorParameters::C2},
    {"ЕМКОСТЬ ЭМИТТЕРА (Ф) C3="_cp866, &TransistorParameters::C3},
    {"ИНДУКТИВНОСТЬ ВВОДА ЭМИТТЕРА (Г) L1="_cp866, &TransistorParameters::L1},
    {"ИНДУКТИВНОСТЬ ВВОДА БАЗЫ (Г) L2="_cp866, &TransistorParameters::L2},
    {"ИНДУКТИВНОСТЬ ВВОДА КОЛЛЕКТОРА (Г) L3="_cp866, &TransistorParameters::L3},
    {"СТАТИЧЕСКИЙ КОЭФФИЦИЕНТ ПЕРЕДАЧИ ТОКА H="_cp866, &TransistorParameters::H},
    {"ТЕМПЕРАТУРА ПЕРЕХОДА (ГРАД.) T="_cp866, &TransistorParameters::T},
    {"ДОПУСТИМОЕ НАПРЯЖЕНИЕ КОЛЛЕКТОРА (В) U1="_cp866, &TransistorParameters::U1},
    {"ДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ (В) U2="_cp866, &TransistorParameters::U2},
    {"НАПРЯЖЕНИЕ СМЕЩЕНИЯ БАЗЫ (В) U4="_cp866, &TransistorParameters::U4},
    {"НАПРЯЖЕНИЕ ПРИВЕДЕНИЯ ПО БАЗЕ (В) U3="_cp866, &TransistorParameters::U3},
    {"МАКСИМАЛЬНАЯ МОЩНОСТЬ РАССЕЯНИЯ (ВТ) P2="_cp866, &TransistorParameters::P2},
    {"ГРАНИЧНАЯ КРУТИЗНА (СМ) S1="_cp866, &TransistorParameters::S1},
    {"ЧАСТОТА В ТИПОВОМ РЕЖИМЕ (ГЦ) F2="_cp866, &TransistorParameters::F2},
    {"КОЭФФ. УСИЛЕНИЯ В ТИПОВОМ РЕЖИМЕ K1="_cp866, &TransistorParameters::K1},
    {"МОЩНОСТЬ В ТИПОВОМ РЕЖИМЕ"_cp866, &TransistorParameters::P3},
    {"НАПРЯЖЕНИЕ ПИТАНИЯ (В) U0="_cp866, &TransistorParameters::U0},
    {"ОБЩАЯ БАЗА (1) ИЛИ ЭМИТТЕР (2)"_cp866, &TransistorParameters::scheme},
};
// clang-format on

}  // namespace

void ManualEntry() {
  TransistorParameters& t = State().transistor;
  PrintText("ВВОДИТЕ ПАРАМЕТРЫ ТРАНЗИСТОРА"_cp866, Ending::EndLine);
  PrintText("", Ending::EndLine);
  PrintText("ВВЕДИТЕ НАЗВАНИЕ ТРАНЗИСТОРА (НАПР.'2Т909А') "_cp866, Ending::EndLine);
  State().name = InputText();
  for (const Prompt& prompt : kPrompts) {
    PrintText(prompt.text, Ending::EndLine);
    // Each number goes into the live set before the next prompt, replacing what was there.
    // Position decides the target: the 15th number goes to U4, the 16th to U3, and the last, 1 or
    // 2, to scheme, stored as a number like the others.
    t.*prompt.quantity = InputNumber();
  }
}

}  // namespace mwstage
