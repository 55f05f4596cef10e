#include "hfstage/run_state.h"

RunState& State() {
  static RunState state;
  return state;
}
