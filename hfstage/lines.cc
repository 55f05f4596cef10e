/*
 * Holds the screen until a number is entered, then discards it.
 */
#include "hfstage/lines.h"

#include "console/console.h"

namespace hfstage {

using kit::InputNumber;

void Pause() { static_cast<void>(InputNumber()); }

}  // namespace hfstage
