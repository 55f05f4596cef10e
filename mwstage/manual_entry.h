// Method 3: the whole parameter set typed in from an outside reference book.
#ifndef MWSTAGE_MANUAL_ENTRY_H_
#define MWSTAGE_MANUAL_ENTRY_H_

namespace mwstage {

/// Asks for the name and the 23 numbers of a transistor and stores them in the parameter set.
void ManualEntry();

}  // namespace mwstage

#endif  // MWSTAGE_MANUAL_ENTRY_H_
