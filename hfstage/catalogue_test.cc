// The catalogue as data: titles, values, and records by number.
#include "hfstage/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace hfstage {
namespace {

// The titles mix Latin and Cyrillic letters that look alike; the bytes tell them apart
// (Latin K 4B, A 41, B 42; Cyrillic К 8A, Т 92, А 80, Б 81 in CP866).
TEST(CatalogueTest, TitlesUseTheLatinAndCyrillicLettersOfTheTable) {
  // clang-format off
  const std::string expected[kCatalogueSize] = {
      "1 -\x8A\x92" "927\x80", "2 -K\x92" "920\x80", "3 -K\x92" "922B", "4 -K\x92" "606A",
      "5 -K\x92" "306\x81",    "6 -K\x92" "903A",    "7 -2\x92" "950\x80", "8 -K\x92" "970A",
  };
  // clang-format on
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
    EXPECT_EQ(std::string(kCatalogue[i].TITLE), expected[i]) << "record " << i + 1;
  }
}

TEST(CatalogueTest, RecordsByNumberHoldTheirValues) {
  EXPECT_EQ(&CatalogueEntry(1), &kCatalogue[0]);
  EXPECT_EQ(&CatalogueEntry(kCatalogueSize), &kCatalogue[kCatalogueSize - 1]);
  const TransistorValues& second = CatalogueEntry(2).values;
  EXPECT_EQ(second.F1, 8E8f);
  EXPECT_EQ(second.E, 12.6f);
  const TransistorValues& first = CatalogueEntry(1).values;
  EXPECT_EQ(first.C, 285E-11f);
  EXPECT_EQ(first.K1, 13.4f);
  EXPECT_EQ(CatalogueEntry(8).values.P3, 170.0f);
}

}  // namespace
}  // namespace hfstage
