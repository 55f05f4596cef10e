/*
 * Rounds a typed number to a menu option, sending numbers in range but without an option to
 * fall_through and reporting the others as a run-time error.
 */
#include "mwstage/menu_choice.h"

#include <cmath>

#include "console/console.h"

namespace {

constexpr float kHighestChoice = 255.0f;
constexpr int kIllegalFunctionCall = 5;

}  // namespace

std::optional<int> MenuOption(float typed, int options, int fall_through) {
  // The default rounding mode rounds to nearest with halves to even.
  const float k = std::nearbyint(typed);
  // Tested after rounding, so 255.4 still passes and 256 does not.
  if (k < 0.0f || k > kHighestChoice) return std::nullopt;
  const int choice = static_cast<int>(k);
  if (choice >= 1 && choice <= options) return choice;
  return fall_through;
}

int ChooseOption(float typed, int options, int fall_through) {
  const std::optional<int> option = MenuOption(typed, options, fall_through);
  if (!option) RunTimeError(kIllegalFunctionCall, "MENU");
  // Dereferencing relies on RunTimeError not returning.
  return *option;
}
