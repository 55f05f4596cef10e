// The line forms every screen of the program is built from.
#ifndef HFSTAGE_LINES_H_
#define HFSTAGE_LINES_H_

#include "console/console.h"

namespace hfstage {

/// A numeric entry whose answer is read and never used.
void Pause();

}  // namespace hfstage

#endif  // HFSTAGE_LINES_H_
