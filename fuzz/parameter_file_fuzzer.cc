// The reader of mwmult's parameter file: any bytes end in the group read to its "/" or in one
// input error with a line of the file; accepted values are finite; line ends count as blanks,
// so the same text on one line reads alike.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "mwmult/parameter_reader.h"

using mwmult::FileFault;
using mwmult::kParameterNames;
using mwmult::ParameterName;
using mwmult::ParameterSet;
using mwmult::ReadParameterGroup;

namespace {

/// The nineteen values as text, for comparing two readings.
std::string Values(const ParameterSet& set) {
  std::string text;
  for (const ParameterName& name : kParameterNames) {
    text += std::string(name.name) + "=";
    text += name.real != nullptr ? std::to_string(static_cast<float>(set.*name.real))
                                 : std::to_string(set.*name.integer);
    text += " ";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ParameterSet read;
  const std::optional<FileFault> fault = ReadParameterGroup(text, &read);
  if (fault) {
    int lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    FUZZ_CHECK(fault->line >= 1 && fault->line <= lines,
               "file " + Shown(text.substr(0, 200)) + ": line " + std::to_string(fault->line));
    FUZZ_CHECK(!fault->what.empty(), "file " + Shown(text.substr(0, 200)) + ": no reason");
  } else {
    for (const ParameterName& name : kParameterNames) {
      if (name.real != nullptr) {
        FUZZ_CHECK(std::isfinite(static_cast<float>(read.*name.real)),
                   "file " + Shown(text.substr(0, 200)) + ": " + std::string(name.name));
      }
    }
  }
  if (text.find('\r') != std::string::npos) return 0;  // a CR counts as a blank only before LF
  std::string one_line = text;
  for (char& c : one_line) c = c == '\n' ? ' ' : c;
  ParameterSet again;
  const std::optional<FileFault> fault_again = ReadParameterGroup(one_line, &again);
  FUZZ_CHECK(fault.has_value() == fault_again.has_value(),
             "file " + Shown(text.substr(0, 200)) + " reads otherwise on one line");
  if (!fault) FUZZ_CHECK(Values(read) == Values(again), "file " + Shown(text.substr(0, 200)));
  return 0;
}
