// Method 1: screening the catalogue by the typical mode for the working F and P1.
#ifndef MWSTAGE_SEARCH_H_
#define MWSTAGE_SEARCH_H_

/// Prints the table of suitable transistors and, when there is one, runs the selection by
/// number; returns whether a row was printed (false: "none in the catalogue").
bool CatalogueSearch();

/// Tests the record now in the parameter set (sets FR, KP, QB and the scheme label);
/// returns whether it suits F and P1.
bool RecordIsSuitable();

#endif  // MWSTAGE_SEARCH_H_
