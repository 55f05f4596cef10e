#include "mwmult/errors.h"

#include <charconv>

#include "console/console.h"
#include "mwmult/run_state.h"

using namespace kit;

namespace {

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

void FileValueError(std::string_view what) { EndWithError(FileName() + ": " + std::string(what)); }

void MathError(std::string_view what) {
  EndWithError(FileName() + ": mathematical error: " + std::string(what));
}

void DialogueInputError(std::string_view what) {
  EndWithError("input error in the amplitude dialogue: " + std::string(what));
}

std::string ValueText(float x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  return std::string(text, result.ptr);
}
