// The review of the conditions and the working parameter set.
#ifndef HFSTAGE_REVIEW_H_
#define HFSTAGE_REVIEW_H_

#include "hfstage/screen.h"

/// Shows F, P1, T and the twenty values with two pauses and rewinds the catalogue.
Screen Review();

#endif  // HFSTAGE_REVIEW_H_
