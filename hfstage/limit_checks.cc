#include "hfstage/limit_checks.h"

#include "console/cp866.h"
#include "hfstage/lines.h"

using namespace kit;

void LimitCheckMessage(int check) {
  switch (check) {
    case 1:
      EmptyLine();
      EmptyLine();
      Line("ТРАНЗИСТОР НЕ ПОДХОДИТ!!!!!!"_cp866);
      Line("НЕОБХОДИМО УВЕЛИЧИТЬ S1 ИЛИ УВЕЛИЧИТЬ E"_cp866);
      break;
    case 2: Line("НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ НА КОЛЛЕКТОРЕ !!!"_cp866); break;
    case 3: Line("НЕДОПУСТИМЫЙ ТОК КОЛЛЕКТОРА !!!"_cp866); break;
    case 4: Line("НЕДОПУСТИМАЯ РАССЕИВАЕМАЯ МОЩНОСТЬ НА КОЛЛЕКТОРЕ !"_cp866); break;
    case 5: Line("НЕДОПУСТИМОЕ НАПРЯЖЕНИЕ БАЗЫ !"_cp866); break;
    case 6: Line("НЕДОПУСТИМЫЙ ТОК БАЗЫ !!!"_cp866); break;
  }
}
