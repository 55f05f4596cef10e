// The screens of the dialogue; each screen operation returns the one that follows it.
#ifndef HFSTAGE_SCREEN_H_
#define HFSTAGE_SCREEN_H_

namespace hfstage {

/// A screen of the dialogue.
enum class Screen {
  Conditions,            ///< an empty line and the entry of F, P1 and T
  MethodMenu,            ///< the way to obtain the transistor's parameter set
  Search,                ///< the catalogue search
  Listing,               ///< the catalogue listing
  Selection,             ///< a record chosen by its number
  ManualEntry,           ///< the typed-in parameter set
  Review,                ///< the conditions and the parameter set shown, with two pauses
  ActionMenu,            ///< the choice of the next action
  Calculation,           ///< the stage calculation, then its failed check or its report
  SupplyAndCapacitance,  ///< new values of E and C
  End,                   ///< the end of the program
};

}  // namespace hfstage

#endif  // HFSTAGE_SCREEN_H_
