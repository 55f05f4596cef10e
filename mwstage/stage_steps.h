// The steps of the two stage calculations, over the working record of one calculation, and
// the run of a calculation's table of steps. Internal to the core: the public interface is
// core.h.
#ifndef MWSTAGE_STAGE_STEPS_H_
#define MWSTAGE_STAGE_STEPS_H_

#include <span>
#include <string_view>

#include "console/formula.h"
#include "mwstage/core.h"

namespace mwstage {

/// One calculation in progress: its inputs and the outcome it fills.
struct StageWork {
  /// Starts the outcome from the inputs: the parameter set and PI as the run holds them.
  StageWork(const StageInputs& inputs, StageOutcome& outcome);

  const kit::Single F;         ///< F, working frequency, Hz
  const kit::Single P1;        ///< P1, required output power, W
  const CarriedState carried;  ///< PI, RL and γ1 before the calculation
  StageOutcome& out;           ///< the outcome being filled
  TransistorParameters& t;     ///< the parameter set, as the calculation changes it
  StageResults& r;             ///< the results
  kit::Single& PI;             ///< the program's π, as the calculation leaves it
  FaultPlace fault_place = FaultPlace::Calculation;  ///< where a fault now would belong

  /// Adds a warning after those given so far.
  void Warn(Warning warning);
};

/// The step code of a place named by kit::AtStep() (its first four characters).
StepCode CodeOfStep(std::string_view place);

/// One step of a calculation: its code and the formulas it stores, with their warnings.
struct Step {
  StepCode code;            ///< the step code, "CB01" to "CB18" or "CE01" to "CE08"
  void (*run)(StageWork&);  ///< stores the step's results
};

/// Runs the table of `steps` in order over a fresh working record (each named at
/// kit::AtStep), then the report's values; a fault of either ends the run and is recorded in
/// the outcome with its step and its place on the screen.
StageOutcome RunCalculation(const StageInputs& inputs, Scheme scheme, std::span<const Step> steps);

/// U3 = 0.7, whatever was typed for it.
void CutOffVoltage(StageWork& w);

/// RP, the parallel collector loss resistance.
void LossResistance(StageWork& w);

/// D, raising U0 by whole volts while D < 0; an overflow fault when U0 + 1 no longer
/// changes U0, so that the raise would never end.
void SupplyVoltage(StageWork& w);

/// ξ, the regime stress.
void RegimeStress(StageWork& w);

/// UK, cut back to U1 - U0 above the permitted collector voltage, with its warning.
void CollectorVoltage(StageWork& w);

/// IL, RL, RE and IK.
void CollectorCurrents(StageWork& w);

/// SJ, RD and SE.
void Transconductance(StageWork& w);

/// GA, GB and γ1.
void HarmonicCoefficient(StageWork& w);

/// G1, θ and cos θ.
void CutOffAngle(StageWork& w);

/// UB, with the warning when |UB| exceeds U2.
void BaseVoltage(StageWork& w);

/// AC1 = 1 + 2·π·F1·C1·RE·γ1, a part of the input impedance formulas (not stored).
long double TotalCapacitanceFactor(const StageWork& w);

/// AC2 = 1 + 2·π·F1·C2·RE·γ1, a part of the input impedance formulas (not stored).
long double ActiveCapacitanceFactor(const StageWork& w);

/// KP, IK0, P0, η, PEX and PD, with the thermal warning.
void EnergyBalance(StageWork& w);

/// RN and XN, the collector load.
void CollectorLoad(StageWork& w);

/// The report's computed values (steps RP02 to RP21), in the order the report shows them,
/// into the outcome; the fault of one of them, at its line, ends them.
std::optional<Fault> ReportCalculation(StageWork& w);

}  // namespace mwstage

#endif  // MWSTAGE_STAGE_STEPS_H_
