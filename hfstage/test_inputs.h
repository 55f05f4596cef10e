// Inputs of the stage calculation for the tests: a catalogue record and the conditions.
#ifndef HFSTAGE_TEST_INPUTS_H_
#define HFSTAGE_TEST_INPUTS_H_

#include "hfstage/catalogue.h"
#include "hfstage/core.h"

namespace hfstage {

/// Catalogue record `record` at F, P1 and T, in a fresh run (no previous results).
inline StageInputs RecordInputs(int record, float F, float P1, float T) {
  StageInputs inputs;
  inputs.TITLE = CatalogueEntry(record).TITLE;
  inputs.transistor = CatalogueEntry(record).values;
  inputs.F = kit::Single(F);
  inputs.P1 = kit::Single(P1);
  inputs.T = kit::Single(T);
  return inputs;
}

/// The worked example: record 1 at F = 3E7, P1 = 50, T = 90.
inline StageInputs WorkedExample() { return RecordInputs(1, 3E7f, 50.0f, 90.0f); }

}  // namespace hfstage

#endif  // HFSTAGE_TEST_INPUTS_H_
