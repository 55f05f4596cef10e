// Method 2: the catalogue listing, and the selection by number that also ends the search.
#ifndef MWSTAGE_LISTING_H_
#define MWSTAGE_LISTING_H_

namespace mwstage {

/// Walks the whole catalogue printing the names five to a line, then the selection.
void CatalogueListing();

/// Asks for a catalogue number N and walks the catalogue loading records 1 to N; a walk
/// past the last record ends the program (error 4 at "DATA").
void SelectionByNumber();

}  // namespace mwstage

#endif  // MWSTAGE_LISTING_H_
