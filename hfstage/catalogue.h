// The built-in catalogue of eight HF power transistors and its read position.
#ifndef HFSTAGE_CATALOGUE_H_
#define HFSTAGE_CATALOGUE_H_

#include <array>
#include <string_view>

#include "hfstage/run_state.h"

/// One catalogue record: the title (number, blank, hyphen, type) and the twenty values.
struct CatalogueRecord {
  std::string_view TITLE;   ///< CP866 text, e.g. "1 -КТ927А"
  TransistorValues values;  ///< F1 ... E in record order
};

/// Number of records in the catalogue.
inline constexpr int kCatalogueSize = 8;

/// The catalogue, records 1 to 8.
extern const std::array<CatalogueRecord, kCatalogueSize> kCatalogue;

/// Reads the record at the read position into the working set and moves the position on;
/// past the last record it ends the program with the out-of-data error (4).
void ReadRecord();

/// Sets the read position back to record 1.
void Rewind();

#endif  // HFSTAGE_CATALOGUE_H_
