// The catalogue listing and the selection of a record by its number.
#ifndef HFSTAGE_SELECTION_H_
#define HFSTAGE_SELECTION_H_

#include "hfstage/screen.h"

namespace hfstage {

/// Prints the title of every record, then asks for a number. Leaves the working set holding
/// record 8, as a walk of the whole catalogue does.
Screen Listing();

/// Reads the records from the first one on while their count does not pass the number typed,
/// so the last one read becomes the working set; a ninth is the out-of-data error (4).
/// Every screen that reads the catalogue starts again at its first record.
Screen Selection();

}  // namespace hfstage

#endif  // HFSTAGE_SELECTION_H_
