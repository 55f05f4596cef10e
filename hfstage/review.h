// The review of the conditions and the working parameter set.
#ifndef HFSTAGE_REVIEW_H_
#define HFSTAGE_REVIEW_H_

#include "hfstage/screen.h"

namespace hfstage {

/// Shows F, P1, T and the twenty values with two pauses.
Screen Review();

}  // namespace hfstage

#endif  // HFSTAGE_REVIEW_H_
