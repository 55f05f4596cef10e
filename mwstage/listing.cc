#include "mwstage/listing.h"

#include "console/console.h"
#include "mwstage/catalogue.h"
#include "mwstage/run_state.h"

namespace mwstage {

using kit::Ending;
using kit::ErrorNumber;
using kit::InputNumber;
using kit::PrintText;
using kit::RunTimeError;
using kit::operator""_cp866;

void CatalogueListing() {
  for (int k = 1; k <= kCatalogueSize; ++k) {
    LoadWorkingRecord(k);
    PrintText(State().name, Ending::Zone);
  }
  PrintText("", Ending::EndLine);
  SelectionByNumber();
}

void SelectionByNumber() {
  PrintText("ВВЕДИТЕ НОМЕР НУЖНОГО ТРАНЗИСТОРА"_cp866, Ending::EndLine);
  const float number = InputNumber();
  // The walk reads record j while j <= N; the number itself is not rounded.
  for (int j = 1; static_cast<float>(j) <= number; ++j) {
    if (j > kCatalogueSize) RunTimeError(ErrorNumber::OutOfData, "DATA");
    LoadWorkingRecord(j);
  }
}

}  // namespace mwstage
