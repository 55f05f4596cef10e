#include "mwstage/run_state.h"

RunState& State() {
  static RunState state;
  return state;
}
