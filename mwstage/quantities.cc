/*
 * Describes the stage's quantities in three compile-time tables: the inputs, the transistor fields
 * and the results. Each row ties a symbol, meaning and CP866 label to accessors, so a caller can
 * walk a table and read or set values without naming the struct members. Inputs and fields are
 * read and written, while results are read only and come back as an optional, which is empty when
 * the calculation did not reach the value. U0 and U4 count as inputs although they live in the
 * transistor set nested inside the inputs. Faults are judged in the result accessors, so the
 * tables themselves hold no state.
 */
#include "mwstage/quantities.h"

#include <array>

#include "console/cp866.h"

namespace mwstage {

namespace {

using kit::operator""_cp866;

using kit::ReadMember;
using kit::Unit;
using kit::WriteMember;
using Input = kit::Quantity<StageInputs>;
using Field = kit::Quantity<TransistorParameters>;
using Result = kit::Quantity<StageOutcome>;

// The inputs that live in the parameter set: U0 and U4.
template <kit::Single TransistorParameters::*M>
constexpr auto ReadSet = kit::ReadInnerMember<&StageInputs::transistor, M>;
// The writing twin of ReadSet. It goes through StageInputs::transistor, so setting the input U0
// changes the parameter set carried inside the inputs, with no second U0 to keep in step.
template <kit::Single TransistorParameters::*M>
constexpr auto WriteSet = kit::WriteInnerMember<&StageInputs::transistor, M>;

// clang-format off
constexpr std::array<Input, kInputCount> kInputs = {{
    {.symbol = "F", .unit = Unit::kHertz, .meaning = "working frequency",
     .label = "ВВЕДИТЕ ЗНАЧЕНИЕ РАБОЧЕЙ ЧАСТОТЫ (ГЦ)"_cp866, .aliases = {"freq", "frequency"},
     .read = ReadMember<&StageInputs::F>, .write = WriteMember<&StageInputs::F>},
    {.symbol = "P1", .unit = Unit::kWatt, .meaning = "output power",
     .label = "ВВЕДИТЕ ЗНАЧЕНИЕ ВЫХОДНОЙ МОЩНОСТИ (ВТ)"_cp866, .aliases = {"power"},
     .read = ReadMember<&StageInputs::P1>, .write = WriteMember<&StageInputs::P1>},
    {.symbol = "U0", .unit = Unit::kVolt, .meaning = "supply voltage",
     .label = "ЗАДАЙТЕ НАПРЯЖЕНИЕ ПИТАНИЯ"_cp866, .aliases = {"supply"},
     .read = ReadSet<&TransistorParameters::U0>, .write = WriteSet<&TransistorParameters::U0>},
    {.symbol = "U4", .unit = Unit::kVolt, .meaning = "base bias voltage",
     .label = "ЗАДАЙТЕ НАПРЯЖЕНИЕ СМЕЩЕНИЯ"_cp866, .aliases = {"bias"},
     .read = ReadSet<&TransistorParameters::U4>, .write = WriteSet<&TransistorParameters::U4>},
}};

// The enumerators of InputIndex are used as positions in this table, so reordering the rows
// without the enum stops the build here. A new input needs an enumerator, a row and an assert of
// its own: the array is sized by kInputCount, and a forgotten row would be value-initialised
// instead of rejected.
static_assert(kInputs[kInputF].symbol == "F");
static_assert(kInputs[kInputP1].symbol == "P1");
static_assert(kInputs[kInputU0].symbol == "U0");
static_assert(kInputs[kInputU4].symbol == "U4");

// Makes one row from a member's name. The name serves both as the symbol text and as the member
// pointer, so F1 gives "F1" and &TransistorParameters::F1 and the two cannot drift apart. The
// suffix is pasted onto LABEL, which therefore has to be a string literal and not a named
// constant. The designators must keep the order in which kit::Quantity declares its members.
#define MWSTAGE_FIELD(NAME, UNIT, MEANING, LABEL)                                   \
  Field {                                                                           \
    .symbol = #NAME, .unit = UNIT, .meaning = MEANING, .label = LABEL##_cp866,      \
    .read = ReadMember<&TransistorParameters::NAME>,                                \
    .write = WriteMember<&TransistorParameters::NAME>                               \
  }

// The size is written out: a 22nd row would not compile, but a removed row would leave a blank
// entry at the end, so change the number together with the rows. U0 stands here as well as among
// the inputs; U4 is an input only.
constexpr std::array<Field, 21> kFields = {{
    MWSTAGE_FIELD(F1, Unit::kHertz, "boundary frequency", "ГРАНИЧНАЯ ЧАСТОТА (ГЦ) F1="),
    MWSTAGE_FIELD(R1, Unit::kOhm, "base resistance", "СОПРОТИВЛЕНИЕ БАЗЫ (ОМ)R1="),
    MWSTAGE_FIELD(R2, Unit::kOhm, "collector resistance", "СОПРОТИВЛЕНИЕ КОЛЛЕКТОРА (ОМ)R2="),
    MWSTAGE_FIELD(R3, Unit::kOhm, "emitter resistance", "СОПРОТИВЛЕНИЕ ЭМИТТЕРА (ОМ)R3="),
    MWSTAGE_FIELD(C1, Unit::kFarad, "total collector capacitance",
                  "ПОЛНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C1="),
    MWSTAGE_FIELD(C2, Unit::kFarad, "active collector capacitance",
                  "АКИВНАЯ ЕМКОСТЬ КОЛЛЕКТОРА (Ф) C2="),
    MWSTAGE_FIELD(C3, Unit::kFarad, "emitter capacitance", "ЕМКОСТЬ ЭМИТТЕРА (Ф) C3="),
    MWSTAGE_FIELD(L1, Unit::kHenry, "emitter lead inductance",
                  "ИНДУКТИВНОСТЬ ВВОДА ЭМИТТЕРА (Г) L1="),
    MWSTAGE_FIELD(L2, Unit::kHenry, "base lead inductance", "ИНДУКТИВНОСТЬ ВВОДА БАЗЫ (Г) L2="),
    MWSTAGE_FIELD(L3, Unit::kHenry, "collector lead inductance",
                  "ИНДУКТИВНОСТЬ ВВОДА КОЛЛЕКТОРА (Г) L3="),
    MWSTAGE_FIELD(H, Unit::kNone, "static current transfer ratio",
                  "СТАТИЧЕСКИЙ КОЭФФИЦИЕНТ ПЕРЕДАЧИ ТОКА H="),
    [] {
      // The macro has no argument for limits, so this row is built inside a lambda, adjusted and
      // returned. The lambda is called on the spot during constant evaluation, which keeps the
      // whole table constexpr.
      Field field = MWSTAGE_FIELD(T, Unit::kCelsius, "junction temperature",
                                  "ТЕМПЕРАТУРА ПЕРЕХОДА (ГРАД.) T=");
      // Absolute zero in degrees Celsius, so a junction below freezing, say -40, is still within
      // the limit.
      field.min = -273.15f;
      return field;
    }(),
    MWSTAGE_FIELD(U1, Unit::kVolt, "permitted collector voltage",
                  "ДОПУСТИМОЕ НАПРЯЖЕНИЕ КОЛЛЕКТОРА (В) U1="),
    MWSTAGE_FIELD(U2, Unit::kVolt, "permitted base voltage", "ДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ (В) U2="),
    MWSTAGE_FIELD(P2, Unit::kWatt, "maximum dissipated power",
                  "МАКСИМАЛЬНАЯ МОЩНОСТЬ РАССЕЯНИЯ (ВТ) P2="),
    MWSTAGE_FIELD(S1, Unit::kSiemens, "boundary transconductance", "ГРАНИЧНАЯ КРУТИЗНА (СМ) S1="),
    MWSTAGE_FIELD(F2, Unit::kHertz, "frequency of the typical mode",
                  "ЧАСТОТА В ТИПОВОМ РЕЖИМЕ (ГЦ) F2="),
    MWSTAGE_FIELD(K1, Unit::kNone, "power gain in the typical mode",
                  "КОЭФФ. УСИЛЕНИЯ В ТИПОВОМ РЕЖИМЕ K1="),
    MWSTAGE_FIELD(P3, Unit::kWatt, "output power in the typical mode", "МОЩНОСТЬ В ТИПОВОМ РЕЖИМЕ"),
    MWSTAGE_FIELD(U0, Unit::kVolt, "supply voltage", "НАПРЯЖЕНИЕ ПИТАНИЯ (В) U0="),
    [] {
      // Built in a lambda like the temperature, because this field is a code and not a measured
      // amount.
      Field field = MWSTAGE_FIELD(scheme, Unit::kNone, "connection: 1 common base, 2 common emitter",
                                  "ОБЩАЯ БАЗА (1) ИЛИ ЭМИТТЕР (2)");
      // The whole-number form and the limits work together: the limits alone would admit 1.5, and
      // the form alone would admit 3.
      field.form = kit::Form::kWhole;
      field.min = 1.0f;
      field.max = 2.0f;
      return field;
    }(),
}};
#undef MWSTAGE_FIELD
// clang-format on

// Whether the calculation came to its results: no fault, or a fault in the report.
bool Calculated(const StageOutcome& out) {
  // Report values are computed after the stored results, so a fault there leaves those results
  // complete. A fault at either of the other places, the calculation itself or the self-excitation
  // label, makes every result accessor below return nothing.
  return !out.fault || out.fault->place == FaultPlace::Report;
}

// A stored result, when the calculation came to its results.
template <kit::Single StageResults::*M>
std::optional<double> Stored(const StageOutcome& out) {
  // After a fault in the calculation the members from the faulting step on hold 0. Returning
  // nothing keeps such a 0 from being taken for a computed result.
  if (!Calculated(out)) return {};
  return ReadMember<M>(out.results);
}

// A value the report computes, when the report came to its line.
template <float ReportValues::*M, ReportLine kLine>
std::optional<double> Reported(const StageOutcome& out) {
  if (!Calculated(out)) return {};
  // The comparison includes equality because the faulting line has no value either. With a fault
  // at BaseReserve, the collector reserve is still returned, while the base reserve and the lines
  // after it are empty. This relies on the ReportLine enumerators rising in the order in which the
  // report computes its lines.
  if (out.fault && static_cast<int>(out.fault->line) <= static_cast<int>(kLine)) return {};
  return static_cast<double>(out.report.*M);
}

// Reads U0 from the outcome's own transistor set and not from the inputs, since the calculation
// may have raised it; the two can differ for the same run.
std::optional<double> SupplyUsed(const StageOutcome& out) {
  if (!Calculated(out)) return {};
  return static_cast<double>(static_cast<float>(out.transistor.U0));
}

// Gives the flag as 1 or 0 to fit the numeric accessor type. An empty result means that the
// calculation failed, which is different from 0, a supply left as it was.
std::optional<double> SupplyRaised(const StageOutcome& out) {
  if (!Calculated(out)) return {};
  return out.supply_raised ? 1.0 : 0.0;
}

// RST has a meaning only together with the self-excitation warning. Without that warning the
// result is empty, so a stable stage does not appear to have a stabilising resistance of 0.
std::optional<double> StabilisingResistance(const StageOutcome& out) {
  if (!Calculated(out) || !out.Has(Warning::SelfExcitation)) return {};
  return static_cast<double>(out.RST);
}

// clang-format off
constexpr std::array<Result, 23> kResults = {{
    {.symbol = "U0_used", .unit = Unit::kVolt, .meaning = "supply voltage the calculation used",
     .label = "Напряжение питания"_cp866, .aliases = {"supply_used"}, .read = SupplyUsed},
    {.symbol = "U0_raised", .meaning = "whether the calculation raised U0", .label = {},
     .aliases = {"raised"},
     .read = SupplyRaised, .form = kit::Form::kFlag},
    {.symbol = "Pout", .unit = Unit::kWatt, .meaning = "output power", .label = "Выходная мощность"_cp866,
     .aliases = {"output"}, .read = Reported<&ReportValues::output_power, ReportLine::OutputPower>},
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
    {.symbol = "res_U1", .meaning = "reserve in collector voltage",
     .label = "По напряжению на коллекторе"_cp866, .aliases = {"collector_reserve"},
     .read = Reported<&ReportValues::collector_reserve, ReportLine::CollectorReserve>},
    {.symbol = "res_U2", .meaning = "reserve in base voltage", .label = "По напряжению на базе"_cp866,
     .aliases = {"base_reserve"}, .read = Reported<&ReportValues::base_reserve, ReportLine::BaseReserve>},
    {.symbol = "res_P2", .meaning = "reserve in dissipated power",
     .label = "По рассеиваемой мощности"_cp866, .aliases = {"dissipation_reserve"},
     .read = Reported<&ReportValues::dissipation_reserve, ReportLine::DissipationReserve>},
    {.symbol = "Tcase", .unit = Unit::kCelsius, .meaning = "permitted case temperature",
     .label = "корпуса транзистора (град)"_cp866, .aliases = {"case_temperature"},
     .read = Reported<&ReportValues::case_temperature, ReportLine::CaseTemperature>},
    {.symbol = "UK", .unit = Unit::kVolt, .meaning = "collector voltage amplitude",
     .label = "Амплитуда напряжения"_cp866, .read = Stored<&StageResults::UK>},
    {.symbol = "UK_U0", .meaning = "regime stress UK/U0", .label = "Напряженность режима"_cp866,
     .aliases = {"stress"}, .read = Reported<&ReportValues::regime_stress, ReportLine::RegimeStress>},
    {.symbol = "IK", .unit = Unit::kAmpere, .meaning = "collector current amplitude",
     .label = "Амплитуда  тока"_cp866, .read = Stored<&StageResults::IK>},
    {.symbol = "IK0", .unit = Unit::kAmpere, .meaning = "direct component of the collector current",
     .label = "Постоянная сост. тока"_cp866, .read = Stored<&StageResults::IK0>},
    {.symbol = "RN", .unit = Unit::kOhm, .meaning = "active component of the collector load",
     .label = "Активная сост. нагрузки"_cp866, .read = Stored<&StageResults::RN>},
    {.symbol = "XN", .unit = Unit::kOhm, .meaning = "reactive component of the collector load",
     .label = "Реактивная сост.нагрузки"_cp866, .read = Stored<&StageResults::XN>},
    {.symbol = "IB", .unit = Unit::kAmpere, .meaning = "excitation current amplitude",
     .label = "Амплитуда тока возбужд."_cp866, .read = Stored<&StageResults::IB>},
    {.symbol = "theta", .unit = Unit::kDegree, .meaning = "cut-off angle", .label = "Угол отсечки"_cp866,
     .aliases = {"angle"}, .read = Stored<&StageResults::theta>},
    {.symbol = "RIN", .unit = Unit::kOhm, .meaning = "active component of the input impedance",
     .label = "Активная составл. Zвх"_cp866, .read = Stored<&StageResults::RIN>},
    {.symbol = "XIN", .unit = Unit::kOhm, .meaning = "reactive component of the input impedance",
     .label = "Реактивная составл.Zвх"_cp866, .read = Stored<&StageResults::XIN>},
    {.symbol = "RST", .unit = Unit::kOhm, .meaning = "stabilising resistance of a self-excitation",
     .label = "САМОВОЗБУЖДЕНИЕ, RST="_cp866, .read = StabilisingResistance},
}};
// clang-format on

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run and the
// caller owns nothing. Its positions are those of InputIndex.
std::span<const kit::Quantity<StageInputs>> InputQuantities() { return kInputs; }

// These accessors take a bare TransistorParameters, unlike the input rows for U0 and U4, which
// start from StageInputs.
std::span<const kit::Quantity<TransistorParameters>> TransistorFields() { return kFields; }

// The rows set no writer, and a reader must test each optional before using it: even a faultless
// calculation leaves RST empty when there is no self-excitation.
std::span<const kit::Quantity<StageOutcome>> ResultQuantities() { return kResults; }

}  // namespace mwstage
