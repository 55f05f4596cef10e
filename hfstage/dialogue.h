// The dialogue spine: title, conditions, the two menus, supply and capacitance, and the
// transitions between all screens of the program.
#ifndef HFSTAGE_DIALOGUE_H_
#define HFSTAGE_DIALOGUE_H_

#include "hfstage/screen.h"

namespace hfstage {

/// The two title lines.
void Title();

/// An empty line and the entry of F, P1 and T.
Screen Conditions();

/// The method menu: search, listing, manual entry or the calculation at once.
Screen MethodMenu();

/// The action menu: calculation, another transistor, other conditions, E and C, end.
Screen ActionMenu();

/// New values of the supply voltage E and the emitter capacitance C.
Screen SupplyAndCapacitance();

/// The stage calculation, then the message of its failed check or the results report.
Screen Calculation();

/// Runs the program's screens from the title to the end choice of the action menu.
void RunDialogue();

}  // namespace hfstage

#endif  // HFSTAGE_DIALOGUE_H_
