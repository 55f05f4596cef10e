// The microwave amplifier stage as a calculation with values in and values out: the
// common-base and common-emitter calculations, the values of their report, and the catalogue
// search. Nothing here prints, reads or ends the process; an arithmetic fault comes back as a
// value (its error number, its step code and where it belongs on the screen).
//
// Every quantity is a stored single (kit::Single), each formula evaluated in long double from
// the stored values and rounded when its named result is stored, exactly as the dialogue
// does, so every value equals bit for bit the one the dialogue shows. A call keeps nothing:
// what one calculation leaves for the next (PI, RL, γ1, a raised U0) is in its outcome and
// goes into the next call's inputs. The calls allocate nothing; the only global they touch
// is the kit's step place (kit::AtStep), so one thread at a time.
#ifndef MWSTAGE_CORE_H_
#define MWSTAGE_CORE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/formula.h"
#include "console/step_fault.h"
#include "mwstage/catalogue.h"
#include "mwstage/stage_results.h"
#include "mwstage/transistor.h"

namespace mwstage {

/// PI as the run starts: the single of 3.141593 (3.14159298, one unit above the nearest).
inline constexpr float kStartPi = 3.141593f;

/// PI as every common-base calculation sets it: the single nearest to π (3.1415927).
inline constexpr float kCommonBasePi = 3.1415927f;

/// What the run carries from one calculation to the next and a calculation or the search
/// reads before writing it. The defaults are those of a fresh run.
struct CarriedState {
  kit::Single PI = kStartPi;  ///< the program's value of π
  kit::Single RL;             ///< RL of the previous calculation, ohm (0 before the first)
  kit::Single gamma1;         ///< γ1 of the previous calculation (0 before the first)
};

/// The inputs of one stage calculation.
struct StageInputs {
  TransistorParameters transistor;  ///< the parameter set, with U0 (V), U4 (V) and `scheme`
  kit::Single F;                    ///< F, working frequency, Hz
  kit::Single P1;                   ///< P1, required output power, W
  CarriedState carried;             ///< PI, RL and γ1 as the run holds them before the call
};

/// A warning of a calculation, in the order of the steps that print them.
enum class Warning : std::uint8_t {
  LowBoundaryFrequency,  ///< common emitter: K1·(F2/F)² < 4 ("МАЛА ГРАНИЧНАЯ ЧАСТОТА")
  ChangeFrequency,  ///< common base: FR > 1 or QB > 1 ("ИЗМЕНИТЕ РАБОЧУЮ ЧАСТОТУ")
  CriticalRegimeUnreachable,  ///< U0 + UK >= U1 ("КРИТИЧЕСКАЯ НАПРЯЖЕННОСТЬ НЕДОСТИЖИМА")
  BaseVoltage,     ///< |UB| > U2 ("НЕ ПРОХОДИТ ПО НАПРЯЖЕНИЮ НА БАЗЕ")
  SelfExcitation,  ///< common base: RIN < 0 ("САМОВОЗБУЖДЕНИЕ, RST=", then RST)
  HeavyThermalRegime,  ///< PD > P2 ("ТЯЖЕЛЫЙ ТЕПЛОВОЙ РЕЖИМ")
};

/// The most warnings one calculation gives (common base: all but the gain warning).
inline constexpr int kMostWarnings = 5;

/// The text of a warning as the screen shows it, in CP866 (the self-excitation text is
/// followed on its line by the number display of RST, with no line end).
std::string_view WarningText(Warning warning);

/// A value of the report that is computed while it is shown (not a stored quantity).
enum class ReportLine : std::uint8_t {
  OutputPower,         ///< step RP02: PEX·KP, W
  CollectorReserve,    ///< step RP10: U1 / (ξ·U0 + U0)
  BaseReserve,         ///< step RP11: U2 / |UB|
  DissipationReserve,  ///< step RP12: P2 / PD
  CaseTemperature,     ///< step RP13: T − (T − 40)·PD / P2, degrees Celsius
  RegimeStress,        ///< step RP21: UK / U0 (shown after the report's pause)
};

/// The computed values of the report, each rounded to single as the display gets it. After a
/// fault at one of them, it and the ones after it are 0.
struct ReportValues {
  float output_power = 0;         ///< PEX·KP, W
  float collector_reserve = 0;    ///< U1 / (ξ·U0 + U0)
  float base_reserve = 0;         ///< U2 / |UB|
  float dissipation_reserve = 0;  ///< P2 / PD
  float case_temperature = 0;     ///< T − (T − 40)·PD / P2, degrees Celsius
  float regime_stress = 0;        ///< UK / U0
};

/// Where on the screen a fault belongs.
enum class FaultPlace : std::uint8_t {
  Calculation,          ///< during the calculation, after the warnings listed before it
  SelfExcitationLabel,  ///< right after "САМОВОЗБУЖДЕНИЕ, RST=" (the last warning listed),
                        ///< in place of the number RST
  Report,  ///< at the report line `Fault::line`, right after its label
};

/// A step code such as "CB08": two letters of the calculation and the step's number.
using StepCode = kit::StepCode;

/// An arithmetic fault of a calculation or of the search: its error number, its step, where
/// it belongs on the screen and the report line, when place is Report.
using Fault = kit::StepFault<FaultPlace, ReportLine>;

/// The outcome of one stage calculation.
struct StageOutcome {
  Scheme scheme = Scheme::CommonBase;  ///< the connection that was calculated
  TransistorParameters transistor;     ///< the parameter set after it: U3 = 0.7, U0 raised
  kit::Single PI;                      ///< PI after it (kCommonBasePi after a common base)
  bool supply_raised = false;          ///< whether U0 was raised by whole volts (step CB05/CE03)
  StageResults results;                ///< every stored result
  std::array<Warning, kMostWarnings> warning_list{};  ///< the warnings, in screen order ...
  int warning_count = 0;                              ///< ... this many of them
  float RST = 0;               ///< with Warning::SelfExcitation: the stabilising resistance, ohm
  ReportValues report;         ///< the report's computed values (all 0 after a calculation fault)
  std::optional<Fault> fault;  ///< the arithmetic fault, if there was one

  /// The warnings in screen order.
  std::span<const Warning> warnings() const {
    return {warning_list.data(), static_cast<std::size_t>(warning_count)};
  }
  /// Whether the calculation gave `warning`.
  bool Has(Warning warning) const;
  /// What the run carries to the next calculation or search: PI, RL and γ1 after this one.
  CarriedState carried() const { return {PI, results.RL, results.gamma1}; }
};

/// The common-base calculation (steps CB01 to CB18) and the report's values (RP02 to RP21).
StageOutcome CommonBaseCalculation(const StageInputs& inputs);

/// The common-emitter calculation (steps CE01 to CE08) and the report's values; PI stays.
StageOutcome CommonEmitterCalculation(const StageInputs& inputs);

/// The calculation of the connection SchemeOf(inputs.transistor) selects.
StageOutcome StageCalculation(const StageInputs& inputs);

/// The inputs of the catalogue search.
struct SearchInputs {
  kit::Single F;         ///< F, working frequency, Hz
  kit::Single P1;        ///< P1, required output power, W
  CarriedState carried;  ///< PI, and RL and γ1 of the last calculation (0 before the first)
};

/// The connection label of a search row, in CP866: "OБ" or "OЭ" (Latin O first).
std::string_view SchemeLabel(Scheme scheme);

/// A row of the search table: a suitable record and its picture-row values.
struct SearchRow {
  int record = 0;                      ///< catalogue number, 1 to kCatalogueSize
  std::string_view name;               ///< the record's name, CP866
  float F2 = 0;                        ///< first column: typical-mode frequency, Hz
  float P3 = 0;                        ///< second column: typical-mode power, W
  float K1 = 0;                        ///< third column: typical-mode gain
  Scheme scheme = Scheme::CommonBase;  ///< the label column (SchemeLabel)
};

/// The outcome of the catalogue search.
struct SearchOutcome {
  std::array<SearchRow, kCatalogueSize> row_list{};  ///< the listed rows, in catalogue order ...
  int row_count = 0;                                 ///< ... this many of them
  int last_loaded = 0;  ///< the record the walk left in the parameter set (18, or the fault's)
  std::optional<Fault> fault;  ///< a fault (steps SR02 to SR04) at record last_loaded

  /// The listed rows.
  std::span<const SearchRow> rows() const {
    return {row_list.data(), static_cast<std::size_t>(row_count)};
  }
};

/// Walks the whole catalogue and lists the records whose typical mode suits F and P1; stops
/// at the first fault, with the rows found before it.
SearchOutcome CatalogueSearch(const SearchInputs& inputs);

}  // namespace mwstage

#endif  // MWSTAGE_CORE_H_
