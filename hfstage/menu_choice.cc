/*
 * Turns a typed number into a menu option: rounding first, then the range check, then the
 * fall-through.
 */
#include "hfstage/menu_choice.h"

#include <cmath>

#include "console/console.h"

namespace {

constexpr float kLowestChoice = -32768.0f;
constexpr float kHighestChoice = 32767.0f;
constexpr int kOverflow = 6;

}  // namespace

std::optional<int> MenuOption(float typed, int options, int fall_through) {
  // The default rounding mode rounds to nearest with halves to even.
  const float k = std::nearbyint(typed);
  // Negating the whole condition also refuses NaN, which fails both comparisons, and keeps the
  // cast below defined.
  if (!(k >= kLowestChoice && k <= kHighestChoice)) return std::nullopt;
  const int choice = static_cast<int>(k);
  if (choice >= 1 && choice <= options) return choice;
  return fall_through;
}

int ChooseOption(float typed, int options, int fall_through) {
  const std::optional<int> option = MenuOption(typed, options, fall_through);
  if (!option) RunTimeError(kOverflow, "MENU");
  return *option;
}
