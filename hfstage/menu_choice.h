// The choice rule of both menus: round the typed number, halves to the even neighbour.
#ifndef HFSTAGE_MENU_CHOICE_H_
#define HFSTAGE_MENU_CHOICE_H_

#include <optional>

/// The option a typed number selects from `options` options: 1 to `options` itself, any other
/// value the `fall_through` option; nothing when it rounds outside the 16-bit signed range.
std::optional<int> MenuOption(float typed, int options, int fall_through);

/// The option a typed number selects; out of the 16-bit range ends the program (error 6).
int ChooseOption(float typed, int options, int fall_through);

#endif  // HFSTAGE_MENU_CHOICE_H_
