#include "hfstage/lines.h"

#include "console/console.h"

using namespace kit;

void Pause() { static_cast<void>(InputNumber()); }
