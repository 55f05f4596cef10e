// The built-in catalogue of eight HF power transistors, as data by record number.
#ifndef HFSTAGE_CATALOGUE_H_
#define HFSTAGE_CATALOGUE_H_

#include <array>
#include <string_view>

#include "hfstage/transistor.h"

namespace hfstage {

/// One catalogue record: the title (number, blank, hyphen, type) and the twenty values.
struct CatalogueRecord {
  std::string_view TITLE;   ///< CP866 text, e.g. "1 -КТ927А"
  TransistorValues values;  ///< F1 ... E in record order
};

/// Number of records in the catalogue.
inline constexpr int kCatalogueSize = 8;

/// The catalogue, records 1 to 8 at indices 0 to 7.
extern const std::array<CatalogueRecord, kCatalogueSize> kCatalogue;

/// Record `number`, 1 to kCatalogueSize (the caller keeps to that range).
const CatalogueRecord& CatalogueEntry(int number);

}  // namespace hfstage

#endif  // HFSTAGE_CATALOGUE_H_
