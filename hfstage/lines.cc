#include "hfstage/lines.h"

#include "console/console.h"

namespace hfstage {

using namespace kit;

void Pause() { static_cast<void>(InputNumber()); }

}  // namespace hfstage
