// The HF amplifier stage as a calculation with values in and values out: the 37 steps of the
// stage calculation with its six limit checks, the values of its report, and the catalogue
// search. Nothing here prints, reads or ends the process; an arithmetic fault comes back as a
// value (its error number, its step code and, for a report value, its report line).
//
// Every quantity is a stored single (kit::Single), each formula evaluated in long double from
// the stored values and rounded when its named result is stored, exactly as the dialogue
// shows them, so every value equals bit for bit the one on the screen. A call keeps nothing:
// the results of the previous calculation (which the results after a failed check keep) go
// in as an input. The calls allocate nothing; the only global they touch is the kit's step
// place (kit::AtStep) and the floating-point flags, cleared on entry: one thread at a time.
#ifndef HFSTAGE_CORE_H_
#define HFSTAGE_CORE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/formula.h"
#include "console/step_fault.h"
#include "hfstage/catalogue.h"
#include "hfstage/stage_results.h"
#include "hfstage/transistor.h"

namespace hfstage {

/// The program's value of π that step 1 stores: the single of 3.14159 (3.14159012).
inline constexpr float kPi = 3.14159f;

/// Number of steps of the stage calculation (ST01 to ST37).
inline constexpr int kStageSteps = 37;

/// The inputs of one stage calculation.
struct StageInputs {
  std::string_view TITLE;       ///< the transistor's title, CP866 (no formula reads it)
  TransistorValues transistor;  ///< the working parameter set, with E (V) and C (F)
  kit::Single F;                ///< F, working frequency, Hz
  kit::Single P1;               ///< P1, output power, W
  kit::Single T;                ///< T, cut-off angle, degrees
  StageResults previous;        ///< the results of the previous calculation (0 in a fresh
                                ///< run): those after a failed check keep these values
};

/// A limit check of the calculation; the number is the check's own, in the order of the steps.
enum class LimitCheck : std::uint8_t {
  None = 0,              ///< every check passed
  LoadFactor = 1,        ///< step 8: Q > 1, the transistor cannot give P1 at this E
  CollectorVoltage = 2,  ///< step 13: U0 ≤ UKM
  CollectorCurrent = 3,  ///< step 16: I6 ≤ IK0
  DissipatedPower = 4,   ///< step 20: P3 ≤ PD
  BaseVoltage = 5,       ///< step 26: U3 ≤ UB
  BaseCurrent = 6,       ///< step 29: I9 ≤ IB0
};

/// The message lines of a failed check as the screen shows them, in CP866 (the load-factor
/// check has two; None has none).
std::span<const std::string_view> LimitCheckLines(LimitCheck check);

/// The value lines of the report, numbered from 1 in the order they are printed; a value
/// computed while printing has the step code RP and this number (RP01, RP07 ... RP11, RP14).
enum class ReportLine : std::uint8_t {
  OutputPower = 1,                 ///< KP·PEX, W (computed, RP01)
  ExcitationPower = 2,             ///< PEX, W
  PowerGain = 3,                   ///< KP
  ConsumedPower = 4,               ///< P0, W
  LossPower = 5,                   ///< PD, W
  Efficiency = 6,                  ///< η
  CollectorVoltageReserve = 7,     ///< U0 / (UK + E) (computed, RP07)
  CollectorCurrentReserve = 8,     ///< I6 / IK0 (computed, RP08)
  BaseVoltageReserve = 9,          ///< U3 / UB (computed, RP09)
  BaseCurrentReserve = 10,         ///< I9 / IB0 (computed, RP10)
  DissipationReserve = 11,         ///< P3 / PD (computed, RP11)
  SupplyVoltage = 12,              ///< E, V (after the report's pause)
  CollectorVoltageAmplitude = 13,  ///< UK, V
  RegimeStress = 14,               ///< UK / E (computed, RP14)
  CollectorCurrentAmplitude = 15,  ///< IK, A
  CollectorDirectCurrent = 16,     ///< IK0, A
  LoadResistance = 17,             ///< RL, ohm
  BiasVoltage = 18,                ///< EB, V
  ExcitationCurrent = 19,          ///< IB, A
  CutOffAngle = 20,                ///< T, degrees
  InputResistance = 21,            ///< RIN, ohm
  InputReactance = 22,             ///< XIN, ohm
};

/// The values of the report computed while it is printed (not stored quantities), each
/// rounded to single as the display gets it. After a fault at one of them, it and the ones
/// after it are 0; all are 0 after a failed check or a fault of the calculation.
struct ReportValues {
  float output_power = 0;               ///< KP·PEX, W (RP01)
  float collector_voltage_reserve = 0;  ///< U0 / (UK + E) (RP07)
  float collector_current_reserve = 0;  ///< I6 / IK0 (RP08)
  float base_voltage_reserve = 0;       ///< U3 / UB (RP09)
  float base_current_reserve = 0;       ///< I9 / IB0 (RP10)
  float dissipation_reserve = 0;        ///< P3 / PD (RP11)
  float regime_stress = 0;              ///< UK / E (RP14)
};

/// A step code such as "ST22" or "RP07": two letters and the number of the step or line.
using StepCode = kit::StepCode;

/// Where an arithmetic fault happened.
enum class FaultPlace : std::uint8_t {
  Calculation,  ///< in step `Fault::step` (ST01 to ST37) of the calculation
  Report,       ///< at report line `Fault::line`, before its label is printed
};

/// An arithmetic fault of the calculation or of a report value: its error number, its step
/// (ST01 ... ST37, or RPnn of the report line), the calculation step or report line, and the
/// report line, when place is Report.
using Fault = kit::StepFault<FaultPlace, ReportLine>;

/// The outcome of one stage calculation.
struct StageOutcome {
  StageResults results;  ///< every stored result: new up to the last step run, the previous
                         ///< calculation's after it
  LimitCheck failed_check = LimitCheck::None;  ///< the first check that failed, or None
  int steps_run = 0;           ///< steps run to the end, 0 to 37 (a failed check's step counts)
  ReportValues report;         ///< the report's computed values (when no check failed)
  std::optional<Fault> fault;  ///< the arithmetic fault, if there was one
};

/// The stage calculation (steps ST01 to ST37) and, when every check passed, the report's
/// computed values (RP01 to RP14), stopping at the first failed check or fault.
StageOutcome StageCalculation(const StageInputs& inputs);

/// What running some steps of the calculation came to.
struct StepsOutcome {
  LimitCheck failed_check = LimitCheck::None;  ///< the check that failed, or None
  int steps_run = 0;                           ///< steps run to the end, counting a failed check
  std::optional<Fault> fault;                  ///< the arithmetic fault, if there was one
};

/// Runs steps `first` to `last` (1 to 37) in order over `results` with the inputs' values,
/// stopping at a failed check or a fault; for tests and for a caller that sets a result by
/// hand between steps. `inputs.previous` is not read.
StepsOutcome RunSteps(const StageInputs& inputs, StageResults& results, int first, int last);

/// The report's computed values from the results of a calculation that passed every check;
/// a fault stops at its line.
ReportValues ReportComputedValues(const StageInputs& inputs, const StageResults& results,
                                  std::optional<Fault>* fault);

/// Whether a parameter set passes the five tests of the catalogue search for F and P1.
bool RecordSuits(const TransistorValues& values, kit::Single F, kit::Single P1);

/// The records the catalogue search lists for F and P1, in catalogue order.
struct SearchHits {
  std::array<int, kCatalogueSize> numbers{};  ///< record numbers 1 to 8 ...
  int count = 0;                              ///< ... this many of them
};

/// The catalogue search: every record that suits F and P1 (the search cannot fault).
SearchHits SearchCatalogue(kit::Single F, kit::Single P1);

}  // namespace hfstage

#endif  // HFSTAGE_CORE_H_
