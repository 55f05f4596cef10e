// The catalogue search screen: the records whose typical mode suits F and P1.
#ifndef HFSTAGE_SEARCH_H_
#define HFSTAGE_SEARCH_H_

#include "hfstage/screen.h"

namespace hfstage {

/// Prints a block for each record the search finds; then the selection, or the method menu
/// when nothing was found. Leaves the working set holding record 8, as a walk of the whole
/// catalogue does.
Screen Search();

}  // namespace hfstage

#endif  // HFSTAGE_SEARCH_H_
