// Method 1: the screen of the catalogue search for the working F and P1.
#ifndef MWSTAGE_SEARCH_H_
#define MWSTAGE_SEARCH_H_

namespace mwstage {

/// Prints the table of suitable transistors and, when there is one, runs the selection by
/// number; returns whether a row was printed (false: "none in the catalogue").
bool SearchScreen();

}  // namespace mwstage

#endif  // MWSTAGE_SEARCH_H_
