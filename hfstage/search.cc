/*
 * Looks up the catalogue for the F and P1 held in the run state, prints a block for each hit and
 * picks the next screen from the hit count. The blocks are printed straight from catalogue
 * entries, so the working set is loaded just once, after the printing.
 */
#include "hfstage/search.h"

#include "console/console.h"
#include "console/cp866.h"
#include "hfstage/catalogue.h"
#include "hfstage/core.h"
#include "hfstage/run_state.h"

namespace hfstage {

using kit::EmptyLine;
using kit::Ending;
using kit::Line;
using kit::PrintText;
using kit::ValueLine;
using kit::operator""_cp866;

namespace {

/// The heading block of a record found.
void FoundBlock(const CatalogueRecord& record) {
  Line("  РЕЗУЛЬТАТЫ ПОИСКА ТРАНЗИСТОРА  "_cp866);
  EmptyLine();
  PrintText("НОМЕР, ТИП-"_cp866, Ending::Stay);
  Line(record.TITLE);
  EmptyLine();
  ValueLine("ЧАСТОТА В ТИПОВОМ РЕЖИМЕ (ГЦ),           F="_cp866, record.values.F2);
  EmptyLine();
  ValueLine("МОЩНОСТЬ В ТИПОВОМ РЕЖИМЕ (ВТ),          P="_cp866, record.values.P4);
  EmptyLine();
  ValueLine("КОЭФФИЦИЕНТ УСИЛЕНИЯ В ТИПОВОМ РЕЖИМЕ,  KP="_cp866, record.values.K1);
  EmptyLine();
  Line("СХЕМА- ОЭ"_cp866);
}

}  // namespace

Screen Search() {
  const RunState& s = State();
  const SearchHits hits = SearchCatalogue(s.F, s.P1);
  // Only the first hits.count entries of numbers are read; F = 3E7 with P1 = 50 gives records 1, 6
  // and 7, so three blocks.
  for (int k = 0; k < hits.count; ++k) FoundBlock(CatalogueEntry(hits.numbers[k]));
  LoadRecord(kCatalogueSize);
  Line("Проверка по предельным параметрам не проводилась"_cp866);
  EmptyLine();
  if (hits.count == 0) {
    Line("НУЖНОГО ТРАНЗИСТОРА В КАТАЛОГЕ НЕТ"_cp866);
    return Screen::MethodMenu;
  }
  Line("ВВЕДИТЕ НОМЕР НУЖНОГО ТРАНЗИСТОРА"_cp866);
  return Screen::Selection;
}

}  // namespace hfstage
