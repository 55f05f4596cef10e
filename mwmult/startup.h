// The start-up screens: the title box, the echo of the parameter file and the checks that
// come before the calculation.
#ifndef MWMULT_STARTUP_H_
#define MWMULT_STARTUP_H_

#include <string_view>

/// Shows the four lines of the title box.
void ShowTitle();

/// Shows "ПРОВЕРЬТЕ ПРАВИЛЬНОСТЬ ВВОДА:" and one line per value of the parameter set.
void ShowEcho();

/// Refuses the values the calculation cannot take (N outside 1 to 3, 1 - cos Q = 0, a zero H,
/// C1, C2, SG, U0, FV or FG) with a report naming the parameter.
void CheckParameterValues();

/// The suitability check: FV/N >= 3*FG/H and FG >= FV; otherwise the program stops.
void CheckSuitability();

/// Shows the message and "Stop - Program terminated." and ends with exit status 0.
[[noreturn]] void StopProgram(std::string_view message);

#endif  // MWMULT_STARTUP_H_
