/*
 * Turns a typed number into a menu option; ChooseOption adds a fatal error to MenuOption's empty
 * result.
 */
#include "console/menu_choice.h"

#include <cmath>

#include "console/console.h"

namespace kit {

std::optional<int> MenuOption(float typed, int options, int fall_through, const MenuRange& range) {
  // The default rounding mode rounds to nearest with halves to even.
  const float k = std::nearbyint(typed);
  // Written negated so that NaN, failing both comparisons, is also refused before the integer
  // cast.
  if (!(k >= range.lowest && k <= range.highest)) return std::nullopt;
  const int choice = static_cast<int>(k);
  if (choice >= 1 && choice <= options) return choice;
  return fall_through;
}

int ChooseOption(float typed, int options, int fall_through, const MenuRange& range) {
  const std::optional<int> option = MenuOption(typed, options, fall_through, range);
  // Ends the program, so the dereference below always finds a value.
  if (!option) RunTimeError(range.error, "MENU");
  return *option;
}

}  // namespace kit
