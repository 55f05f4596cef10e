// The dialogue of the program: its screens from the title to the closing banner.
#ifndef MWSTAGE_DIALOGUE_H_
#define MWSTAGE_DIALOGUE_H_

namespace mwstage {

/// The screens of the dialogue.
enum class Screen {
  FrequencyAndPower,  ///< F and P1
  MethodMenu,         ///< the four ways of obtaining the transistor's parameters
  Search,             ///< the catalogue search and its selection
  Listing,            ///< the catalogue listing and its selection
  ManualEntry,        ///< the parameters typed by hand
  Review,             ///< the parameter review
  ActionMenu,         ///< the five actions
  SupplyAndBias,      ///< new U0 and U4
  Calculation,        ///< the heading, the calculation of the connection and the report
  End,                ///< the closing banner
};

/// Clears the screen, sets PI and shows the title.
void Start();

/// Runs one screen and returns the screen that follows it.
Screen Show(Screen screen);

/// Runs the dialogue from the title up to and including the closing banner.
void RunDialogue();

}  // namespace mwstage

#endif  // MWSTAGE_DIALOGUE_H_
