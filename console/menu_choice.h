// The choice rule of every menu: the typed number rounded, halves to the even neighbour.
#ifndef CONSOLE_MENU_CHOICE_H_
#define CONSOLE_MENU_CHOICE_H_

#include <optional>

#include "console/formula.h"

namespace kit {

/// The rounded numbers a menu takes at all, and the error it ends with otherwise.
struct MenuRange {
  float lowest;       ///< the smallest rounded number taken
  float highest;      ///< the largest rounded number taken
  ErrorNumber error;  ///< the error of a number outside the range
};

/// The microwave programs' menus: 0 to 255, Illegal function call beyond.
inline constexpr MenuRange kMicrowaveMenu{0.0f, 255.0f, ErrorNumber::IllegalFunctionCall};

/// The HF program's menus: a 16-bit integer, Overflow beyond.
inline constexpr MenuRange kHighFrequencyMenu{-32768.0f, 32767.0f, ErrorNumber::Overflow};

/// The option a typed number selects from `options` options: 1 to `options` itself, any other
/// number of the range the `fall_through` option; nothing when it rounds outside the range.
std::optional<int> MenuOption(float typed, int options, int fall_through, const MenuRange& range);

/// The option a typed number selects; outside the range the fatal error display at "MENU".
int ChooseOption(float typed, int options, int fall_through, const MenuRange& range);

}  // namespace kit

#endif  // CONSOLE_MENU_CHOICE_H_
