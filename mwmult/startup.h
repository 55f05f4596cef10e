// The start-up screens: the title box and the echo of the parameter file; and the stop
// message with which the program ends normally before its report.
#ifndef MWMULT_STARTUP_H_
#define MWMULT_STARTUP_H_

#include <string_view>

namespace mwmult {

/// Shows the four lines of the title box.
void ShowTitle();

/// Shows "ПРОВЕРЬТЕ ПРАВИЛЬНОСТЬ ВВОДА:" and one line per value of the parameter set.
void ShowEcho();

/// Shows the message and "Stop - Program terminated." and ends with exit status 0.
[[noreturn]] void StopProgram(std::string_view message);

}  // namespace mwmult

#endif  // MWMULT_STARTUP_H_
