// The run state of the HF amplifier dialogue: what the screens keep for the whole run.
//
// Every quantity is a stored single that starts at 0 and the transistor's title starts empty.
// The screens read and write it; the calculation gets its inputs from it as a value and its
// results are stored back into it.
#ifndef HFSTAGE_RUN_STATE_H_
#define HFSTAGE_RUN_STATE_H_

#include <string>

#include "console/formula.h"
#include "hfstage/core.h"

namespace hfstage {

/// Everything the dialogue keeps for the run: the conditions, the working parameter set (its
/// title and its twenty values) and the results of the last calculation.
struct RunState {
  kit::Single F;                ///< F, working frequency, Hz
  kit::Single P1;               ///< P1, output power, W
  kit::Single T;                ///< T, cut-off angle, degrees
  std::string TITLE;            ///< the working transistor's title, CP866
  TransistorValues transistor;  ///< the working parameter set
  StageResults results;         ///< the results of the last calculation (0 before the first)
};

/// The run state of the program.
RunState& State();

/// The inputs of a stage calculation as the run state holds them (the title is a view of it).
StageInputs CalculationInputs(const RunState& state);

/// Makes catalogue record `number` (1 to 8) the working parameter set, title included.
void LoadRecord(int number);

}  // namespace hfstage

#endif  // HFSTAGE_RUN_STATE_H_
