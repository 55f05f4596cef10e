/*
 * Describes inputs, transistor fields and results as three constexpr tables and hands them out as
 * spans. A row joins the wording for a quantity to accessors that are templates instantiated on a
 * member pointer, so its member is fixed at compile time. Input and field rows can be read and
 * written; result rows can only be read. The result readers first look at how far the calculation
 * and its report came, and give nothing for a value that was not reached.
 */
#include "hfstage/quantities.h"

#include <array>
#include <limits>

#include "console/cp866.h"

namespace hfstage {

namespace {

using kit::operator""_cp866;

using kit::ReadMember;
using kit::Unit;
using kit::WriteMember;
using Input = kit::Quantity<StageInputs>;
using Field = kit::Quantity<TransistorValues>;
using Result = kit::Quantity<StageOutcome>;

// The inputs that live in the parameter set: E and C.
template <kit::Single TransistorValues::*M>
constexpr auto ReadSet = kit::ReadInnerMember<&StageInputs::transistor, M>;
// Reader and writer both go through StageInputs::transistor to the same M, so an input row for E
// or C changes the parameter set carried by the inputs. kFields describes these two members again,
// but its accessors take a bare TransistorValues.
template <kit::Single TransistorValues::*M>
constexpr auto WriteSet = kit::WriteInnerMember<&StageInputs::transistor, M>;

// clang-format off
constexpr std::array<Input, kInputCount> kInputs = {{
    {.symbol = "F", .unit = Unit::kHertz, .meaning = "working frequency",
     .label = "ВВЕДИТЕ ЗНАЧЕНИЕ РАБОЧЕЙ ЧАСТОТЫ (ГЦ)"_cp866, .aliases = {"freq", "frequency"},
     .read = ReadMember<&StageInputs::F>, .write = WriteMember<&StageInputs::F>},
    {.symbol = "P1", .unit = Unit::kWatt, .meaning = "output power",
     .label = "ВВЕДИТЕ ЗНАЧЕНИЕ ВЫХОДНОЙ МОЩНОСТИ (ВТ)"_cp866, .aliases = {"power"},
     .read = ReadMember<&StageInputs::P1>, .write = WriteMember<&StageInputs::P1>},
    {.symbol = "T", .unit = Unit::kDegree, .meaning = "cut-off angle of the collector current",
     .label = "ВВЕДИТЕ ЗНАЧЕНИЕ УГЛА ОТСЕЧКИ (ГРД)"_cp866, .aliases = {"angle"},
     .read = ReadMember<&StageInputs::T>, .write = WriteMember<&StageInputs::T>},
    {.symbol = "E", .unit = Unit::kVolt, .meaning = "supply voltage",
     .label = "ЗАДАЙТЕ НАПРЯЖЕНИЕ ПИТАНИЯ"_cp866, .aliases = {"supply"},
     .read = ReadSet<&TransistorValues::E>, .write = WriteSet<&TransistorValues::E>},
    {.symbol = "C", .unit = Unit::kFarad, .meaning = "emitter capacitance",
     .label = "ЗАДАЙТЕ ЕМКОСТЬ ЭМИТТЕРА"_cp866, .aliases = {"capacitance"},
     .read = ReadSet<&TransistorValues::C>, .write = WriteSet<&TransistorValues::C>},
}};

// The index constants of the header are plain positions in this table. Swapping two rows would
// still compile and make kInputE, for example, stand for another quantity; these checks turn that
// into a compile error. A new input needs an enumerator before kInputCount, a row at the same
// place and a check here.
static_assert(kInputs[kInputF].symbol == "F");
static_assert(kInputs[kInputP1].symbol == "P1");
static_assert(kInputs[kInputT].symbol == "T");
static_assert(kInputs[kInputE].symbol == "E");
static_assert(kInputs[kInputC].symbol == "C");

// NAME gives both the symbol and the member, so the two cannot drift apart. LABEL has to be
// written as a string literal, because ## pastes the suffix onto the token as it stands and a
// constant's name would not be replaced by its text. Row members not named here, such as min, keep
// their defaults.
#define HFSTAGE_FIELD(NAME, UNIT, MEANING, LABEL)                                   \
  Field {                                                                           \
    .symbol = #NAME, .unit = UNIT, .meaning = MEANING, .label = LABEL##_cp866,      \
    .read = ReadMember<&TransistorValues::NAME>,                                    \
    .write = WriteMember<&TransistorValues::NAME>                                   \
  }

// The rows run in the same order as the prompts of the manual entry, from F1 to E. No
// static_assert guards these positions, so a moved row would go unnoticed by the compiler.
constexpr std::array<Field, 20> kFields = {{
    HFSTAGE_FIELD(F1, Unit::kHertz, "boundary frequency of the current gain",
                  "ГРАНИЧНАЯ ЧАСТОТА (ГЦ) F1="),
    HFSTAGE_FIELD(R3, Unit::kOhm, "base resistance", "СОПРОТИВЛЕНИЕ БАЗЫ (ОМ)R3="),
    HFSTAGE_FIELD(R2, Unit::kOhm, "emitter resistance", "СОПРОТИВЛЕНИЕ ЭМИТТЕРА (ОМ)R2="),
    HFSTAGE_FIELD(C0, Unit::kFarad, "full collector capacitance",
                  "ПОЛНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C0="),
    HFSTAGE_FIELD(C1, Unit::kFarad, "active part of the collector capacitance",
                  "АКТИВНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C1="),
    HFSTAGE_FIELD(C, Unit::kFarad, "emitter capacitance", "ЕМКОСТЬ ЭМИТТЕРА (Ф) C ="),
    HFSTAGE_FIELD(L, Unit::kHenry, "emitter lead inductance", "ИНДУКТИВНОСТЬ ВВОДА ЭМИТТЕРА (Г) L ="),
    HFSTAGE_FIELD(L1, Unit::kHenry, "base lead inductance", "ИНДУКТИВНОСТЬ ВВОДА БАЗЫ (Г) L1="),
    HFSTAGE_FIELD(I6, Unit::kAmpere, "permissible collector current",
                  "ДОПУСТИМЫЙ ТОК КОЛЛЕКТОРА (A) I6="),
    HFSTAGE_FIELD(B, Unit::kNone, "static current transfer ratio",
                  "СТАТИЧЕСКИЙ КОЭФФИЦИЕНТ ПЕРЕДАЧИ ТОКА B="),
    HFSTAGE_FIELD(I9, Unit::kAmpere, "permissible base current", "ДОПУСТИМЫЙ ТОК БАЗЫ (А) I9="),
    HFSTAGE_FIELD(U0, Unit::kVolt, "permissible collector voltage",
                  "ДОПУСТИМОЕ НАПРЯЖЕНИЕ КОЛЛЕКТОРА (В) U0="),
    HFSTAGE_FIELD(U3, Unit::kVolt, "permissible base voltage", "ДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ (В) U3="),
    [] {
      // The macro has no parameter for the range, so this row is built first and adjusted
      // afterwards. The lambda is called on the spot and still evaluated at compile time, as the
      // table is constexpr.
      Field field = HFSTAGE_FIELD(E1, Unit::kVolt, "base offset voltage",
                                  "НАПРЯЖЕНИЕ ПРИВЕДЕНИЯ ПО БАЗЕ (В) E1=");
      // lowest() is the most negative finite float, about -3.4e38, so an offset of -0.7 V lies
      // above this bound. min() would be the smallest positive normal float and would shut out
      // zero and negative offsets.
      field.min = std::numeric_limits<float>::lowest();
      return field;
    }(),
    HFSTAGE_FIELD(P3, Unit::kWatt, "maximum dissipated power",
                  "МАКСИМАЛЬНАЯ МОЩНОСТЬ РАССЕЯНИЯ (ВТ) P3="),
    HFSTAGE_FIELD(S1, Unit::kSiemens, "boundary transconductance", "ГРАНИЧНАЯ КРУТИЗНА (СМ) S1="),
    HFSTAGE_FIELD(F2, Unit::kHertz, "frequency of the typical mode",
                  "ЧАСТОТА В ТИПОВОМ РЕЖИМЕ (ГЦ) F2="),
    HFSTAGE_FIELD(K1, Unit::kNone, "power gain in the typical mode",
                  "КОЭФФ. УСИЛЕНИЯ В ТИПОВОМ РЕЖИМЕ K1="),
    HFSTAGE_FIELD(P4, Unit::kWatt, "output power in the typical mode",
                  "МОЩНОСТЬ В ТИПОВОМ РЕЖИМЕ P4="),
    HFSTAGE_FIELD(E, Unit::kVolt, "supply voltage", "НАПРЯЖЕНИЕ ПИТАНИЯ (В) E="),
}};
#undef HFSTAGE_FIELD
// clang-format on

// Whether the calculation came to its report: no failed check and no fault in its steps.
bool Reported(const StageOutcome& out) {
  // A fault at a report line passes this test: the calculation's steps have all run by then, so
  // the stored results can still be read.
  if (out.fault && out.fault->place == FaultPlace::Calculation) return false;
  return out.failed_check == LimitCheck::None;
}

// A stored result, when the calculation came to its report.
template <kit::Single StageResults::*M>
std::optional<double> Stored(const StageOutcome& out) {
  // The stored results are given all or none. Even a member worked out before the failed check or
  // the faulty step is withheld, so a partial run is not mistaken for a full one.
  if (!Reported(out)) return {};
  return ReadMember<M>(out.results);
}

// A value the report computes, when the report came to its line.
template <float ReportValues::*M, ReportLine kLine>
std::optional<double> Computed(const StageOutcome& out) {
  if (!Reported(out)) return {};
  // Values from the faulty line onward stay 0 and would otherwise look like real results. The
  // enumerators are compared as numbers, so ReportLine must be declared in the order in which the
  // report computes its values. With a fault at BaseVoltageReserve, output power and both
  // collector reserves are still given, while the later reserves and the regime stress give
  // nothing.
  if (out.fault && static_cast<int>(out.fault->line) <= static_cast<int>(kLine)) return {};
  // Widening a float to double is exact, so the value read equals the single in the report.
  return static_cast<double>(out.report.*M);
}

// clang-format off
constexpr std::array<Result, 20> kResults = {{
    {.symbol = "Pout", .unit = Unit::kWatt, .meaning = "output power", .label = "Выходная мощность"_cp866,
     .aliases = {"output"}, .read = Computed<&ReportValues::output_power, ReportLine::OutputPower>},
    {.symbol = "PEX", .unit = Unit::kWatt, .meaning = "excitation power",
     .label = "Мощность возбуждения"_cp866, .aliases = {"excitation"}, .read = Stored<&StageResults::PEX>},
    {.symbol = "KP", .meaning = "power gain", .label = "Коэффициент усиления"_cp866,
     .aliases = {"gain"}, .read = Stored<&StageResults::KP>},
    {.symbol = "P0", .unit = Unit::kWatt, .meaning = "consumed power",
     .label = "Потребляемая мощность"_cp866, .aliases = {"consumed"}, .read = Stored<&StageResults::P0>},
    {.symbol = "PD", .unit = Unit::kWatt, .meaning = "dissipated power", .label = "Мощность потерь"_cp866,
     .aliases = {"dissipation"}, .read = Stored<&StageResults::PD>},
    {.symbol = "eta", .meaning = "efficiency", .label = "Коэффициент полезного действия"_cp866,
     .aliases = {"efficiency"}, .read = Stored<&StageResults::eta>},
    {.symbol = "res_U0", .meaning = "reserve in collector voltage",
     .label = "По напряжению на коллекторе"_cp866, .aliases = {"collector_voltage_reserve"},
     .read = Computed<&ReportValues::collector_voltage_reserve, ReportLine::CollectorVoltageReserve>},
    {.symbol = "res_I6", .meaning = "reserve in collector current",
     .label = "По току ноллектора"_cp866, .aliases = {"collector_current_reserve"},
     .read = Computed<&ReportValues::collector_current_reserve, ReportLine::CollectorCurrentReserve>},
    {.symbol = "res_U3", .meaning = "reserve in base voltage", .label = "По напряжению на базе"_cp866,
     .aliases = {"base_voltage_reserve"},
     .read = Computed<&ReportValues::base_voltage_reserve, ReportLine::BaseVoltageReserve>},
    {.symbol = "res_I9", .meaning = "reserve in base current", .label = "По току базы"_cp866,
     .aliases = {"base_current_reserve"},
     .read = Computed<&ReportValues::base_current_reserve, ReportLine::BaseCurrentReserve>},
    {.symbol = "res_P3", .meaning = "reserve in dissipated power",
     .label = "По рассеиваемой мощности"_cp866, .aliases = {"dissipation_reserve"},
     .read = Computed<&ReportValues::dissipation_reserve, ReportLine::DissipationReserve>},
    {.symbol = "UK", .unit = Unit::kVolt, .meaning = "collector voltage amplitude",
     .label = "Амплитуда напряжения"_cp866, .read = Stored<&StageResults::UK>},
    {.symbol = "UK_E", .meaning = "regime stress UK/E", .label = "Напряженность режима"_cp866,
     .aliases = {"stress"}, .read = Computed<&ReportValues::regime_stress, ReportLine::RegimeStress>},
    {.symbol = "IK", .unit = Unit::kAmpere, .meaning = "collector current amplitude",
     .label = "Амплитуда  тока"_cp866, .read = Stored<&StageResults::IK>},
    {.symbol = "IK0", .unit = Unit::kAmpere, .meaning = "direct component of the collector current",
     .label = "Постоянная сост. тока"_cp866, .read = Stored<&StageResults::IK0>},
    {.symbol = "RL", .unit = Unit::kOhm, .meaning = "collector load resistance",
     .label = "Активная сост. нагрузки"_cp866, .read = Stored<&StageResults::RL>},
    {.symbol = "EB", .unit = Unit::kVolt, .meaning = "base bias voltage",
     .label = "Напряжение смещения"_cp866, .aliases = {"bias"}, .read = Stored<&StageResults::EB>},
    {.symbol = "IB", .unit = Unit::kAmpere, .meaning = "excitation current amplitude",
     .label = "Амплитуда тока возбужд."_cp866, .read = Stored<&StageResults::IB>},
    {.symbol = "RIN", .unit = Unit::kOhm, .meaning = "active component of the input impedance",
     .label = "Активная составл. Zвх"_cp866, .read = Stored<&StageResults::RIN>},
    {.symbol = "XIN", .unit = Unit::kOhm, .meaning = "reactive component of the input impedance",
     .label = "Реактивная составл.Zвх"_cp866, .read = Stored<&StageResults::XIN>},
}};
// clang-format on

}  // namespace

// The tables have static storage, so the spans stay valid for the whole run.
std::span<const kit::Quantity<StageInputs>> InputQuantities() { return kInputs; }

std::span<const kit::Quantity<TransistorValues>> TransistorFields() { return kFields; }

// Rows backed by StageResults read through Stored, those backed by ReportValues through Computed.
// After a fault at CollectorVoltageReserve, PEX can thus still be read while res_U0 gives nothing.
std::span<const kit::Quantity<StageOutcome>> ResultQuantities() { return kResults; }

}  // namespace hfstage
