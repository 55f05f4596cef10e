// The stage calculation: the mode of the transistor in the critical regime at the cut-off
// angle T, a fixed sequence of 37 steps with six limit checks between them.
#ifndef HFSTAGE_CALCULATION_H_
#define HFSTAGE_CALCULATION_H_

/// Number of steps of the calculation.
inline constexpr int kStageSteps = 37;

/// Runs step `number` (1 to 37); returns the number of the limit check that it failed, or 0.
int StageStep(int number);

/// Runs the steps in order up to the first failed limit check; returns that check's number,
/// or 0 when all steps ran. Results after a failed check keep their previous values.
int StageCalculation();

#endif  // HFSTAGE_CALCULATION_H_
