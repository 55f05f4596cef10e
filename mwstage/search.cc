#include "mwstage/search.h"

#include "console/console.h"
#include "console/formula.h"
#include "mwstage/catalogue.h"
#include "mwstage/listing.h"
#include "mwstage/run_state.h"
#include "mwstage/stage_steps.h"

using namespace kit;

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

/// The connection test; the labels begin with the Latin letter O.
bool PassesConnectionTest() {
  RunState& s = State();
  if (s.transistor.scheme == 2.0f) {
    s.scheme_label = "OЭ"_cp866;
    return !(s.stage.KP < 4.0f);
  }
  if (s.stage.FR > 1.0f || s.stage.QB > 1.0f) return false;
  s.scheme_label = "OБ"_cp866;
  return true;
}

/// The power and frequency tests, compared as computed.
bool PassesModeTests() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  if (s.P1 > 1.2f * t.P3 || s.P1 < 0.3f * t.P3) return false;
  return !(s.F < t.F2 / 5 || s.F > t.F2);
}

void PrintRow() {
  const TransistorParameters& t = State().transistor;
  PrintText(" ", Ending::Stay);
  PrintText(t.name, Ending::Stay);
  PrintPicture("   ##.#^^^^    ##.#     ##.#", {t.F2, t.P3, t.K1});
  PrintText("       ", Ending::Stay);
  PrintText(State().scheme_label, Ending::EndLine);
}

}  // namespace

bool RecordIsSuitable() {
  RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = s.stage;
  AtStep("SR02");
  r.FR = s.F / t.F1;
  AtStep("SR03");
  r.KP = t.K1 * Square(t.F2 / s.F);
  AtStep("SR04");
  r.QB = Sqrt(0.1f * s.PI * t.F1 * t.L2 * r.RL * r.gamma1 /
              (2 + 4 * s.PI * t.F1 * t.C1 * r.RL * r.gamma1));
  const bool connection = PassesConnectionTest();
  return PassesModeTests() && connection;
}

namespace {

/// Walks the whole catalogue, printing and counting the rows of the suitable records.
void PrintSuitableRows() {
  RunState& s = State();
  s.hit_count = 0;
  for (int k = 1; k <= kCatalogueSize; ++k) {
    LoadRecord(k);
    if (!RecordIsSuitable()) continue;
    PrintRow();
    PrintText(kRule, Ending::EndLine);
    ++s.hit_count;
  }
}

}  // namespace

bool CatalogueSearch() {
  PrintHeader();
  PrintSuitableRows();
  PrintText("Проверка по предельным параметрам не проводилась"_cp866, Ending::EndLine);
  PrintText("", Ending::EndLine);
  if (State().hit_count == 0) {
    PrintText("НУЖНОГО ТРАНЗИСТОРА В КАТАЛОГЕ НЕТ"_cp866, Ending::EndLine);
    return false;
  }
  SelectionByNumber();
  return true;
}
