// The manual entry of a transistor's parameter set from an outside reference book.
#ifndef HFSTAGE_MANUAL_ENTRY_H_
#define HFSTAGE_MANUAL_ENTRY_H_

#include "hfstage/screen.h"

namespace hfstage {

/// Asks for the title and the twenty values, each "? " on its prompt's line; then the review.
Screen ManualEntry();

}  // namespace hfstage

#endif  // HFSTAGE_MANUAL_ENTRY_H_
