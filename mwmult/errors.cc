/*
 * Composes the error messages, prints them through the kit and ends the program with the failure
 * status. The messages go through EndWithError, except the one quoting raw file bytes, which
 * reports and ends by itself.
 */
#include "mwmult/errors.h"

#include "console/console.h"
#include "mwmult/run_state.h"

using kit::EndProgram;
using kit::ExitStatus;
using kit::ReportError;
using kit::ReportErrorVerbatim;

namespace mwmult {

namespace {

// Reads the run state at the moment of the error and falls back to the default name while none is
// set.
std::string FileName() {
  return Run().file_name.empty() ? std::string("INPUTP.PAR") : Run().file_name;
}

}  // namespace

void EndWithError(std::string_view message) {
  ReportError(message);
  EndProgram(ExitStatus::Failure);
}

void FileLineError(int line, std::string_view what) {
  EndWithError(FileName() + ", line " + std::to_string(line) + ": " + std::string(what));
}

// Bypasses EndWithError, because ReportError would not keep the quoted bytes as they are.
void FileLineErrorQuotingBytes(int line, std::string_view what) {
  ReportErrorVerbatim(FileName() + ", line " + std::to_string(line) + ": " + std::string(what));
  EndProgram(ExitStatus::Failure);
}

void FileValueError(std::string_view what) { EndWithError(FileName() + ": " + std::string(what)); }

void EndWithMathError(std::string_view what) {
  EndWithError(FileName() + ": mathematical error: " + std::string(what));
}

void DialogueInputError(std::string_view what) {
  EndWithError("input error in the amplitude dialogue: " + std::string(what));
}

}  // namespace mwmult
