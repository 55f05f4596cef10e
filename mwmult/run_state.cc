/*
 * Holds one RunState, created on the first call and shared by all callers.
 */
#include "mwmult/run_state.h"

namespace mwmult {

RunState& Run() {
  static RunState state;
  return state;
}

}  // namespace mwmult
