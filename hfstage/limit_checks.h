// The messages of the six limit checks of the stage calculation.
#ifndef HFSTAGE_LIMIT_CHECKS_H_
#define HFSTAGE_LIMIT_CHECKS_H_

#include "hfstage/core.h"

namespace hfstage {

/// Prints the message lines of limit check `check`, which failed (nothing for None).
void LimitCheckMessage(LimitCheck check);

}  // namespace hfstage

#endif  // HFSTAGE_LIMIT_CHECKS_H_
