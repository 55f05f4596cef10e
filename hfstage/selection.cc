/*
 * Prints the catalogue's titles and turns a typed number into the working parameter set by loading
 * records in order.
 */
#include "hfstage/selection.h"

#include "console/console.h"
#include "console/cp866.h"
#include "hfstage/catalogue.h"
#include "hfstage/run_state.h"

namespace hfstage {

using kit::EmptyLine;
using kit::ErrorNumber;
using kit::InputNumber;
using kit::Line;
using kit::RunTimeError;
using kit::operator""_cp866;

Screen Listing() {
  for (int number = 1; number <= kCatalogueSize; ++number) Line(CatalogueEntry(number).TITLE);
  LoadRecord(kCatalogueSize);
  EmptyLine();
  Line("ВВЕДИТЕ НОМЕР НУЖНОГО ТРАНЗИСТОРА"_cp866);
  return Screen::Selection;
}

Screen Selection() {
  // The number is not made an integer: 2.9 reads two records, 0 reads none.
  const float number = InputNumber();
  // A number below 1 loads nothing: the working set stays as it was, and Review still follows.
  for (int k = 1; static_cast<float>(k) <= number; ++k) {
    // Tested before the load, so 9 loads all eight records and then fails, while 8.5 stops at
    // record 8.
    if (k > kCatalogueSize) RunTimeError(ErrorNumber::OutOfData, "DATA");
    LoadRecord(k);
  }
  return Screen::Review;
}

}  // namespace hfstage
