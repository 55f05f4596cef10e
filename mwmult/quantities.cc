/*
 * Builds constant tables that pair a symbol, unit and meaning with accessor functions, so that a
 * tool can handle the quantities without knowing the structures behind them. Input rows read and
 * write a ScriptedInputs, while result rows only read an Outcome. The accessors of the report rows
 * compare their place in the report with how far the calculation came, and give nothing for a
 * quantity beyond that point. The order of the rows therefore carries meaning, for the inputs as
 * well as for the results.
 */
#include "mwmult/quantities.h"

#include <array>

#include "console/cp866.h"

namespace mwmult {

namespace {

using kit::operator""_cp866;

using kit::Unit;
using Input = kit::Quantity<ScriptedInputs>;
using Result = kit::Quantity<Outcome>;

// A value of the parameter set.
template <auto M>
std::optional<double> ReadSet(const ScriptedInputs& in) {
  // M is a template argument, so each quantity gets a function of its own with the member built
  // in, and a table row needs no separate member pointer.
  return kit::ReadMember<M>(in.parameters);
}
template <auto M>
void WriteSet(ScriptedInputs& in, double value) {
  kit::WriteMember<M>(in.parameters, value);
}

std::optional<double> ReadTyped(const ScriptedInputs& in) {
  // An amplitude that was not typed reads as nothing, which keeps it apart from a typed zero.
  if (!in.amplitude) return {};
  return static_cast<double>(*in.amplitude);
}
// Writing turns an empty amplitude into a typed one. The value is rounded to single precision, so
// 0.1 reads back as about 0.1000000015.
void WriteTyped(ScriptedInputs& in, double value) { in.amplitude = static_cast<float>(value); }

// NAME supplies both the symbol text and the member that the accessors use, so the two cannot
// drift apart. The form, label and aliases are not set here and keep their defaults.
#define MWMULT_VALUE(NAME, UNIT, MEANING)                                                    \
  Input {                                                                                    \
    .symbol = #NAME, .unit = UNIT, .meaning = MEANING, .read = ReadSet<&ParameterSet::NAME>, \
    .write = WriteSet<&ParameterSet::NAME>                                                   \
  }

// clang-format off
constexpr std::array<Input, kSetValues + 1> kInputs = {{
    MWMULT_VALUE(PN, Unit::kWatt, "output power at the N-th harmonic"),
    MWMULT_VALUE(U0, Unit::kVolt, "supply voltage"),
    MWMULT_VALUE(FV, Unit::kHertz, "frequency"),
    [] {
      // The macro has no argument for the form, so the row is built first and then changed inside
      // a lambda, which still runs at compile time.
      Input value = MWMULT_VALUE(N, Unit::kNone, "harmonic number (multiplication factor)");
      value.form = kit::Form::kWhole;
      return value;
    }(),
    MWMULT_VALUE(Q, Unit::kDegree, "cut-off angle of the collector current"),
    MWMULT_VALUE(H, Unit::kNone, "current gain h21e"),
    MWMULT_VALUE(U, Unit::kVolt, "voltage from which UA and UB are reckoned"),
    MWMULT_VALUE(SG, Unit::kSiemens, "slope of the critical line"),
    MWMULT_VALUE(FG, Unit::kHertz, "boundary frequency"),
    MWMULT_VALUE(C1, Unit::kFarad, "collector-side capacitance"),
    MWMULT_VALUE(C2, Unit::kFarad, "emitter-side capacitance"),
    MWMULT_VALUE(RB, Unit::kOhm, "base circuit resistance"),
    MWMULT_VALUE(RA, Unit::kOhm, "emitter circuit resistance"),
    MWMULT_VALUE(RK, Unit::kOhm, "resistance that sets the collector shunt resistance"),
    MWMULT_VALUE(L1, Unit::kHenry, "inductance, read and echoed only"),
    MWMULT_VALUE(L2, Unit::kHenry, "input-side inductance"),
    MWMULT_VALUE(L3, Unit::kHenry, "inductance common to input and output"),
    MWMULT_VALUE(IR, Unit::kAmpere, "permissible collector current"),
    MWMULT_VALUE(T, Unit::kCelsius, "transistor temperature"),
    {.symbol = "IN_typed", .unit = Unit::kAmpere,
     .meaning = "typed current amplitude",
     .label = "ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ"_cp866, .aliases = {"amplitude"}, .read = ReadTyped,
     .write = WriteTyped},
}};
// clang-format on
#undef MWMULT_VALUE
// A std::array accepts too few rows and fills the rest with defaults. If one value of the set were
// missing, IN_typed would sit at index 18 instead of 19 and this check would stop the build.
static_assert(kInputs[kSetValues].symbol == "IN_typed");

// How many of the report's quantities, in its order, the calculation came to.
int Reached(Status status) {
  // These counts are compared with the zero-based places given to Mode in kResults. When a result
  // row is added or moved, the counts and the places have to be changed together.
  switch (status) {
    case Status::Report: return 17;
    case Status::SmallerAmplitude: return 2;  // UK and the amplitude not taken
    case Status::PulseCurrent: return 4;      // up to IK
    // Any other status gives no quantity at all, whatever the mode holds.
    default: return 0;
  }
}

// The quantity M, the `order`-th of the report, when the calculation came to it.
template <kit::Single ModeResults::*M, int kOrder>
std::optional<double> Mode(const Outcome& out) {
  // With PulseCurrent the count is 4, so IK at place 3 is read and IA at place 4 gives nothing.
  // Without this test a member the calculation did not come to would be shown as a result.
  if (kOrder >= Reached(out.status)) return {};
  return kit::ReadMember<M>(out.mode);
}

// clang-format off
constexpr std::array<Result, 17> kResults = {{
    {.symbol = "UK", .unit = Unit::kVolt, .meaning = "collector voltage amplitude",
     .label = "амплитуда коллекторного напряжения UK="_cp866, .read = Mode<&ModeResults::UK, 0>},
    {.symbol = "IN", .unit = Unit::kAmpere, .meaning = "current amplitude of the N-th harmonic",
     .label = "амплитуда тока N-ой гармоники IN="_cp866, .read = Mode<&ModeResults::IN, 1>},
    {.symbol = "IM", .unit = Unit::kAmpere, .meaning = "peak of the collector current pulse",
     .label = "макс.значение импульса тока коллектора IM="_cp866, .read = Mode<&ModeResults::IM, 2>},
    {.symbol = "IK", .unit = Unit::kAmpere, .meaning = "direct component of the collector current",
     .label = "пост.составляющая коллекторного тока IK="_cp866, .read = Mode<&ModeResults::IK, 3>},
    {.symbol = "IA", .unit = Unit::kAmpere, .meaning = "amplitude of the excitation current",
     .label = "амплитуда тока возбуждения IA="_cp866, .read = Mode<&ModeResults::IA, 4>},
    {.symbol = "UA", .unit = Unit::kVolt, .meaning = "peak voltage on the emitter",
     .label = "пиковое напряжение на эмиттере UA="_cp866, .read = Mode<&ModeResults::UA, 5>},
    {.symbol = "UB", .unit = Unit::kVolt, .meaning = "bias voltage on the base",
     .label = "напряжение смещения на базе UB="_cp866, .read = Mode<&ModeResults::UB, 6>},
    {.symbol = "B", .unit = Unit::kOhm, .meaning = "self-bias resistance in the emitter circuit",
     .label = "сопр-e автосмещения в цепи эмиттера B="_cp866, .read = Mode<&ModeResults::B, 7>},
    {.symbol = "R1", .unit = Unit::kOhm, .meaning = "active component of the input impedance",
     .label = "активная составляющая входного сопр-я R1="_cp866, .read = Mode<&ModeResults::R1, 8>},
    {.symbol = "X1", .unit = Unit::kOhm, .meaning = "reactive component of the input impedance",
     .label = "реактивная составляющая входного сопр-я X1="_cp866, .read = Mode<&ModeResults::X1, 9>},
    {.symbol = "KP", .meaning = "power gain", .label = "коэффициент усиления по мощности KP="_cp866,
     .aliases = {"gain"}, .read = Mode<&ModeResults::KP, 10>},
    {.symbol = "PV", .unit = Unit::kWatt, .meaning = "excitation power",
     .label = "мощность возбуждения PV="_cp866, .aliases = {"excitation"}, .read = Mode<&ModeResults::PV, 11>},
    {.symbol = "P0", .unit = Unit::kWatt, .meaning = "power drawn from the supply",
     .label = "мощность источника питания P0="_cp866, .aliases = {"consumed"}, .read = Mode<&ModeResults::P0, 12>},
    {.symbol = "NK", .meaning = "efficiency", .label = "К П Д NK="_cp866,
     .aliases = {"efficiency", "eta"}, .read = Mode<&ModeResults::NK, 13>},
    {.symbol = "PP", .unit = Unit::kWatt, .meaning = "power dissipated in the collector",
     .label = "мощность рассеяния на коллекторе PP="_cp866, .aliases = {"dissipation"},
     .read = Mode<&ModeResults::PP, 14>},
    {.symbol = "RN", .unit = Unit::kOhm, .meaning = "active component of the collector load",
     .label = "акт. составляющая сопр-я в параллельном эквиваленте RN="_cp866,
     .read = Mode<&ModeResults::RN, 15>},
    {.symbol = "XN", .unit = Unit::kOhm, .meaning = "reactive component of the collector load",
     .label = "реакт. составляющая сопро-я в паралл. эквиваленте XN="_cp866,
     .read = Mode<&ModeResults::XN, 16>},
}};
// clang-format on

// The smallest amplitude taken, at the amplitude stop.
std::optional<double> SmallestTaken(const Outcome& out) {
  // The status is tested before the mode is used, so the row stays empty after a full report or at
  // another stop.
  if (out.status != Status::SmallerAmplitude) return {};
  const std::optional<float> amplitude = SmallestTakenAmplitude(out.mode);
  // When no amplitude can be given, that is passed on as nothing rather than as zero.
  if (!amplitude) return {};
  return static_cast<double>(*amplitude);
}

// This row stands outside the numbering of the report: its accessor tests the status itself, so it
// has no place for Reached to count.
constexpr std::array<Result, 1> kStopResults = {{
    {.symbol = "IN_min", .unit = Unit::kAmpere,
     .meaning = "smallest current amplitude the load check takes (UK/RP), at the amplitude stop",
     .aliases = {"amplitude_min"}, .read = SmallestTaken},
}};

}  // namespace

// The tables have static storage, so the spans returned here and below stay valid for the whole
// run and callers may keep them.
std::span<const kit::Quantity<ScriptedInputs>> InputQuantities() { return kInputs; }

// The index of a row equals the place given to its accessor, from 0 for UK to 16 for XN.
std::span<const kit::Quantity<Outcome>> ResultQuantities() { return kResults; }

std::span<const kit::Quantity<Outcome>> StopQuantities() { return kStopResults; }

}  // namespace mwmult
