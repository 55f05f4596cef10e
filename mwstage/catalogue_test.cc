/*
 * Checks the table's contents and the two ways of loading a record: the form of the names, the
 * connection codes, and which fields a load must leave alone. The expected numbers are those of
 * particular rows, so editing records 1, 5, 15 or 18 can require a change here.
 */
#include "mwstage/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace mwstage {
namespace {

// A name is the number in two columns, a hyphen, "2", Cyrillic Т, three digits and a
// Cyrillic А, Б or В.
TEST(Catalogue, NamesCarryTheirNumberAndCyrillicLetters) {
  for (int k = 1; k <= kCatalogueSize; ++k) {
    const std::string_view name = CatalogueRecord(k).name;
    // An assertion, not an expectation, because the indexing below reaches name[8].
    ASSERT_EQ(name.size(), 9u) << k;
    std::string number = std::to_string(k);
    // Pads to two columns: 7 gives "7 " and 12 stays "12", so the hyphen is at index 2 either way.
    if (number.size() == 1) number += ' ';
    EXPECT_EQ(name.substr(0, 3), number + "-") << k;
    EXPECT_EQ(name[3], '2') << k;
    // Plain char may be signed, and 0x92 would then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(name[4]), 0x92) << k;
    const unsigned char last = static_cast<unsigned char>(name[8]);
    EXPECT_TRUE(last >= 0x80 && last <= 0x82) << k;
  }
}

TEST(Catalogue, EveryRecordIsCommonBaseOrCommonEmitter) {
  for (const TransistorRecord& r : kCatalogue) {
    EXPECT_TRUE(r.scheme == kCommonBaseCode || r.scheme == kCommonEmitterCode) << r.name;
  }
  EXPECT_EQ(SchemeOf(ParametersOf(CatalogueRecord(1))), Scheme::CommonEmitter);
  EXPECT_EQ(SchemeOf(ParametersOf(CatalogueRecord(15))), Scheme::CommonBase);
}

TEST(LoadRecord, CopiesTheRecordAndKeepsBiasAndCutOff) {
  TransistorParameters t;
  // Both values differ from the fresh run's 0, so a load that reset either field would show.
  t.U4 = -1.5f;
  t.U3 = 5.0f;
  LoadRecord(CatalogueRecord(5), t);
  EXPECT_EQ(static_cast<float>(t.F1), 1.2E9f);
  EXPECT_EQ(static_cast<float>(t.L3), 2E-9f);
  EXPECT_EQ(static_cast<float>(t.U0), 28.0f);
  EXPECT_EQ(static_cast<float>(t.scheme), 2.0f);
  EXPECT_EQ(static_cast<float>(t.U4), -1.5f);
  EXPECT_EQ(static_cast<float>(t.U3), 5.0f);
  const TransistorParameters fresh = ParametersOf(CatalogueRecord(18), 0.25f);
  EXPECT_EQ(static_cast<float>(fresh.P3), 0.7f);
  EXPECT_EQ(static_cast<float>(fresh.U4), 0.25f);
  EXPECT_EQ(static_cast<float>(fresh.U3), 0.0f);
}

}  // namespace
}  // namespace mwstage
