// The run state of the dialogue: what the program keeps from one screen to the next.
//
// Every quantity is a stored single that starts at 0 and every text starts empty. The
// calculations and the search are the core's (core.h): the dialogue hands them this state as
// values and keeps what they give back.
#ifndef MWSTAGE_RUN_STATE_H_
#define MWSTAGE_RUN_STATE_H_

#include <string>

#include "console/formula.h"
#include "mwstage/core.h"
#include "mwstage/transistor.h"

namespace mwstage {

/// Everything the dialogue keeps for the run.
struct RunState {
  kit::Single F;                    ///< working frequency, Hz
  kit::Single P1;                   ///< required output power, W
  CarriedState carried;             ///< PI, and RL and γ1 of the last calculation
  kit::Single method_choice;        ///< last number typed at the method menu
  kit::Single action_choice;        ///< last number typed at the action menu
  std::string name;                 ///< the working transistor's name, CP866
  TransistorParameters transistor;  ///< the working parameter set
};

/// The run state of the program.
RunState& State();

/// Loads catalogue record k (1 to 18) into the working parameter set, with its name.
void LoadWorkingRecord(int k);

}  // namespace mwstage

#endif  // MWSTAGE_RUN_STATE_H_
