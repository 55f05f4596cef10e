// The choice rule of both menus: round the typed number, halves to the even neighbour.
#ifndef MWSTAGE_MENU_CHOICE_H_
#define MWSTAGE_MENU_CHOICE_H_

#include <optional>

/// The option a typed number selects from `options` options: 1 to `options` itself, 0 or
/// `options` + 1 to 255 the `fall_through` option; nothing when it rounds below 0 or above 255.
std::optional<int> MenuOption(float typed, int options, int fall_through);

/// The option a typed number selects; out of range ends the program (error 5 at "MENU").
int ChooseOption(float typed, int options, int fall_through);

#endif  // MWSTAGE_MENU_CHOICE_H_
