// The catalogue search for transistors whose typical mode suits F and P1.
#ifndef HFSTAGE_SEARCH_H_
#define HFSTAGE_SEARCH_H_

#include "hfstage/screen.h"

/// Whether the working set passes the five tests of the search for the conditions F and P1.
bool RecordSuits();

/// Walks the catalogue, prints a block for each record found; then the selection, or the
/// method menu when nothing was found. Leaves the working set holding record 8.
Screen Search();

#endif  // HFSTAGE_SEARCH_H_
