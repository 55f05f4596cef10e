#include "hfstage/limit_checks.h"

#include "console/console.h"
#include "console/cp866.h"

namespace hfstage {

using namespace kit;

void LimitCheckMessage(LimitCheck check) {
  switch (check) {
    case LimitCheck::None: break;
    case LimitCheck::LoadFactor:
      EmptyLine();
      EmptyLine();
      Line("ТРАНЗИСТОР НЕ ПОДХОДИТ!!!!!!"_cp866);
      Line("НЕОБХОДИМО УВЕЛИЧИТЬ S1 ИЛИ УВЕЛИЧИТЬ E"_cp866);
      break;
    case LimitCheck::CollectorVoltage:
      Line("НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ НА КОЛЛЕКТОРЕ !!!"_cp866);
      break;
    case LimitCheck::CollectorCurrent: Line("НЕДОПУСТИМЫЙ ТОК КОЛЛЕКТОРА !!!"_cp866); break;
    case LimitCheck::DissipatedPower:
      Line("НЕДОПУСТИМАЯ РАССЕИВАЕМАЯ МОЩНОСТЬ НА КОЛЛЕКТОРЕ !"_cp866);
      break;
    case LimitCheck::BaseVoltage: Line("НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ !"_cp866); break;
    case LimitCheck::BaseCurrent: Line("НЕДОПУСТИМЫЙ ТОК БАЗЫ !!!"_cp866); break;
  }
}

}  // namespace hfstage
