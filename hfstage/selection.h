// The catalogue listing and the selection of a record by its number.
#ifndef HFSTAGE_SELECTION_H_
#define HFSTAGE_SELECTION_H_

#include "hfstage/screen.h"

/// Prints the title of every record, then asks for a number.
Screen Listing();

/// Reads records while the counter does not pass the number typed; then the review.
Screen Selection();

#endif  // HFSTAGE_SELECTION_H_
