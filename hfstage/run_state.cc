/*
 * Keeps the one run state and loads catalogue records into it.
 */
#include "hfstage/run_state.h"

namespace hfstage {

RunState& State() {
  static RunState state;
  return state;
}

StageInputs CalculationInputs(const RunState& state) {
  // `state` must outlive the returned inputs, whose title views state.TITLE.
  return {state.TITLE, state.transistor, state.F, state.P1, state.T, state.results};
}

void LoadRecord(int number) {
  const CatalogueRecord& record = CatalogueEntry(number);
  RunState& s = State();
  s.TITLE = record.TITLE;
  s.transistor = record.values;
}

}  // namespace hfstage
