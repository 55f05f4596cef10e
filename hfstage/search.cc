#include "hfstage/search.h"

#include "console/console.h"
#include "console/cp866.h"
#include "hfstage/catalogue.h"
#include "hfstage/lines.h"
#include "hfstage/run_state.h"

using namespace kit;

namespace {

// The factors of the tests are double-precision numbers; each left side is formed in
// extended precision and compared with the single F or P1 as it stands.
constexpr long double kHalf = 0.5;
constexpr long double kPowerAbove = 1.2;
constexpr long double kPowerBelow = 0.3;
constexpr long double kFrequencyAbove = 1.2;

/// The heading block of a record found.
void FoundBlock() {
  const RunState& s = State();
  Line("  РЕЗУЛЬТАТЫ ПОИСКА ТРАНЗИСТОРА  "_cp866);
  EmptyLine();
  PrintText("НОМЕР, ТИП-"_cp866, Ending::Stay);
  Line(s.TITLE);
  EmptyLine();
  ValueLine("ЧАСТОТА В ТИПОВОМ РЕЖИМЕ (ГЦ),           F="_cp866, s.F2);
  EmptyLine();
  ValueLine("МОЩНОСТЬ В ТИПОВОМ РЕЖИМЕ (ВТ),          P="_cp866, s.P4);
  EmptyLine();
  ValueLine("КОЭФФИЦИЕНТ УСИЛЕНИЯ В ТИПОВОМ РЕЖИМЕ,  KP="_cp866, s.K1);
  EmptyLine();
  Line("СХЕМА- ОЭ"_cp866);
}

/// The lines after the walk; the selection when something was found, else the method menu.
Screen SearchOutcome() {
  Line("Проверка по предельным параметрам не проводилась"_cp866);
  EmptyLine();
  Rewind();
  if (State().found == 0) {
    Line("НУЖНОГО ТРАНЗИСТОРА В КАТАЛОГЕ НЕТ"_cp866);
    return Screen::MethodMenu;
  }
  Line("ВВЕДИТЕ НОМЕР НУЖНОГО ТРАНЗИСТОРА"_cp866);
  return Screen::Selection;
}

}  // namespace

bool RecordSuits() {
  const RunState& s = State();
  return kHalf * s.F1 >= s.F && kPowerAbove * s.P4 >= s.P1 && kPowerBelow * s.P4 <= s.P1 &&
         s.F2 / 5 <= s.F && kFrequencyAbove * s.F2 >= s.F;
}

Screen Search() {
  RunState& s = State();
  s.found = 0;
  for (int record = 1; record <= kCatalogueSize; ++record) {
    ReadRecord();
    if (!RecordSuits()) continue;
    FoundBlock();
    ++s.found;
  }
  return SearchOutcome();
}
