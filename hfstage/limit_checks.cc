#include "hfstage/limit_checks.h"

#include "console/console.h"

namespace hfstage {

void LimitCheckMessage(LimitCheck check) {
  // The load-factor check, the first, stands apart after two empty lines.
  if (check == LimitCheck::LoadFactor) {
    kit::EmptyLine();
    kit::EmptyLine();
  }
  for (const std::string_view line : LimitCheckLines(check)) kit::Line(line);
}

}  // namespace hfstage
