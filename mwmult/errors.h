// The error reports of the multiplier calculator: one line on stderr, then exit status 1.
#ifndef MWMULT_ERRORS_H_
#define MWMULT_ERRORS_H_

#include <string>
#include <string_view>

namespace mwmult {

/// Reports "mwmult: <message>" and ends the program with exit status 1.
[[noreturn]] void EndWithError(std::string_view message);

/// Reports a fault of the parameter file at a line of it and ends the program.
[[noreturn]] void FileLineError(int line, std::string_view what);

/// Reports a fault of the parameter file at a line of it, quoting the file's own bytes as they
/// are (not converted from CP866), and ends the program.
[[noreturn]] void FileLineErrorQuotingBytes(int line, std::string_view what);

/// Reports a value of the parameter file that the calculation cannot take and ends the program.
[[noreturn]] void FileValueError(std::string_view what);

/// Reports a mathematical error of the calculation and ends the program.
[[noreturn]] void EndWithMathError(std::string_view what);

/// Reports a wrong entry in the amplitude dialogue and ends the program.
[[noreturn]] void DialogueInputError(std::string_view what);

}  // namespace mwmult

#endif  // MWMULT_ERRORS_H_
