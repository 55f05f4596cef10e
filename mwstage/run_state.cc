/*
 * Keeps the dialogue's single run state, created at the first State() call, and loads catalogue
 * records into it.
 */
#include "mwstage/run_state.h"

#include "mwstage/catalogue.h"

namespace mwstage {

RunState& State() {
  static RunState state;
  return state;
}

void LoadWorkingRecord(int k) {
  const TransistorRecord& record = CatalogueRecord(k);
  State().name.assign(record.name);
  LoadRecord(record, State().transistor);
}

}  // namespace mwstage
