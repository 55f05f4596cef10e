// The English description of a condition a calculation reports besides its numbers (a
// warning, a failed limit check, a stop): a stable code for programs and its meaning and what
// to try for people. Each core keeps a constexpr table of these next to its Russian texts.
#ifndef CONSOLE_CONDITION_CODE_H_
#define CONSOLE_CONDITION_CODE_H_

#include <string_view>

namespace kit {

/// A condition of a calculation in English.
struct ConditionCode {
  std::string_view code;     ///< stable, lower case with '_': "heavy_thermal_mode"
  std::string_view meaning;  ///< what the condition says about the mode
  std::string_view advice;   ///< what to change to avoid it
};

}  // namespace kit

#endif  // CONSOLE_CONDITION_CODE_H_
