#include "mwmult/report.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "mwmult/number_fields.h"
#include "mwmult/pause.h"

using kit::Single;
using kit::operator""_cp866;

namespace mwmult {

namespace {

/// One line of the report: label, value and unit text, written with no blanks between.
struct ReportLine {
  std::string_view label;
  Single ModeResults::*value;
  std::string_view unit;
};

// The quantity names, the "N" of "N-ой", the "e" of "сопр-e" and the units (B), (A), (OM) and
// (BT) are Latin letters; the unit of the X1 line, (ОМ), and "К П Д" are Cyrillic.
// clang-format off
const std::array<ReportLine, 17> kReportLines = {{
    {"амплитуда коллекторного напряжения UK="_cp866, &ModeResults::UK, "(B)"_cp866},
    {"амплитуда тока N-ой гармоники IN="_cp866, &ModeResults::IN, "(A)"_cp866},
    {"макс.значение импульса тока коллектора IM="_cp866, &ModeResults::IM, "(A)"_cp866},
    {"пост.составляющая коллекторного тока IK="_cp866, &ModeResults::IK, "(A)"_cp866},
    {"амплитуда тока возбуждения IA="_cp866, &ModeResults::IA, "(A)"_cp866},
    {"пиковое напряжение на эмиттере UA="_cp866, &ModeResults::UA, "(B)"_cp866},
    {"напряжение смещения на базе UB="_cp866, &ModeResults::UB, "(B)"_cp866},
    {"сопр-e автосмещения в цепи эмиттера B="_cp866, &ModeResults::B, "(OM)"_cp866},
    {"активная составляющая входного сопр-я R1="_cp866, &ModeResults::R1, "(OM)"_cp866},
    {"реактивная составляющая входного сопр-я X1="_cp866, &ModeResults::X1, "(ОМ)"_cp866},
    {"коэффициент усиления по мощности KP="_cp866, &ModeResults::KP, ""_cp866},
    {"мощность возбуждения PV="_cp866, &ModeResults::PV, "(BT)"_cp866},
    {"мощность источника питания P0="_cp866, &ModeResults::P0, "(BT)"_cp866},
    {"К П Д NK="_cp866, &ModeResults::NK, ""_cp866},
    {"мощность рассеяния на коллекторе PP="_cp866, &ModeResults::PP, "(BT)"_cp866},
    {"акт. составляющая сопр-я в параллельном эквиваленте RN="_cp866, &ModeResults::RN,
     "(OM)"_cp866},
    {"реакт. составляющая сопро-я в паралл. эквиваленте XN="_cp866, &ModeResults::XN, "(OM)"_cp866},
}};
// clang-format on

}  // namespace

void ShowReport(const ModeResults& mode) {
  ShowLine("Выходные данные"_cp866);
  for (const ReportLine& line : kReportLines) {
    ShowLine(std::string(line.label) + RealField(mode.*line.value) + std::string(line.unit));
  }
}

}  // namespace mwmult
