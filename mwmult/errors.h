// The error reports of the multiplier calculator: one line on stderr, then exit status 1.
#ifndef MWMULT_ERRORS_H_
#define MWMULT_ERRORS_H_

#include <string>
#include <string_view>

/// Reports "mwmult: <message>" and ends the program with exit status 1.
[[noreturn]] void EndWithError(std::string_view message);

/// Reports a fault of the parameter file at a line of it and ends the program.
[[noreturn]] void FileLineError(int line, std::string_view what);

/// Reports a value of the parameter file that the calculation cannot take and ends the program.
[[noreturn]] void FileValueError(std::string_view what);

/// Reports a mathematical error of the calculation and ends the program.
[[noreturn]] void MathError(std::string_view what);

/// Reports a wrong entry in the amplitude dialogue and ends the program.
[[noreturn]] void DialogueInputError(std::string_view what);

/// A value as the reports write it: the shortest text that reads back as the same single.
std::string ValueText(float x);

#endif  // MWMULT_ERRORS_H_
