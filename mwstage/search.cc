/*
 * Searches the catalogue with the working F and P1, prints the rows found and then either stops on
 * a fault, reports that nothing suits, or passes on to the selection by number. The search returns
 * values only; this screen puts its last record into the run state.
 */
#include "mwstage/search.h"

#include "console/console.h"
#include "mwstage/core.h"
#include "mwstage/listing.h"
#include "mwstage/run_state.h"

namespace mwstage {

using kit::Ending;
using kit::PrintPicture;
using kit::PrintText;
using kit::RunTimeError;
using kit::operator""_cp866;

namespace {

constexpr std::string_view kRule = "+----------+----------+---------+---------+-----+";

void PrintHeader() {
  PrintText("", Ending::EndLine);
  PrintText("      РЕЗУЛЬТАТЫ ПОИСКА ТРАНЗИСТОРА"_cp866, Ending::EndLine);
  PrintText("", Ending::EndLine);
  PrintText("+-----------------------------------------------+", Ending::EndLine);
  PrintText("|НОМЕР,ТИП |     ТИПОВОЙ РЕЖИМ (ГЦ), (ВТ)       |"_cp866, Ending::EndLine);
  PrintText(kRule, Ending::EndLine);
  PrintText("|          |   F      |   P     |   Kp    |СХЕМА|"_cp866, Ending::EndLine);
  PrintText(kRule, Ending::EndLine);
}

void PrintRow(const SearchRow& row) {
  PrintText(" ", Ending::Stay);
  PrintText(row.name, Ending::Stay);
  PrintPicture("   ##.#^^^^    ##.#     ##.#", {row.F2, row.P3, row.K1});
  PrintText("       ", Ending::Stay);
  PrintText(SchemeLabel(row.scheme), Ending::EndLine);
}

}  // namespace

bool SearchScreen() {
  RunState& s = State();
  PrintHeader();
  // The carried RL and γ1 affect the choice: at 2E9 Hz and 1 W records 8 and 15 pass when both are
  // 0, but only 15 passes with 144.5 and .388.
  const SearchOutcome found = CatalogueSearch({s.F, s.P1, s.carried});
  for (const SearchRow& row : found.rows()) {
    PrintRow(row);
    PrintText(kRule, Ending::EndLine);
  }
  // Comes after the rows, so those found before the fault are shown, and before the load, which a
  // faulted search does not reach.
  if (found.fault) RunTimeError(found.fault->number, found.fault->step.view());
  // The walk leaves the last record it read in the parameter set.
  LoadWorkingRecord(found.last_loaded);
  PrintText("Проверка по предельным параметрам не проводилась"_cp866, Ending::EndLine);
  PrintText("", Ending::EndLine);
  // Even with no row found, the working set has already been replaced by the last record read.
  if (found.row_count == 0) {
    PrintText("НУЖНОГО ТРАНЗИСТОРА В КАТАЛОГЕ НЕТ"_cp866, Ending::EndLine);
    return false;
  }
  SelectionByNumber();
  return true;
}

}  // namespace mwstage
