// The catalogue search of the core, called directly.
#include <gtest/gtest.h>

#include <vector>

#include "mwstage/catalogue.h"
#include "mwstage/core.h"

namespace mwstage {
namespace {

struct SearchCase {
  float F;
  float P1;
  float RL;      // left by an earlier calculation
  float gamma1;  // left by an earlier calculation
  std::vector<int> suitable;
};

// Without a calculation, except the fourth: after the calculation of record 8 at 2E9 and 1 W
// (RL = 144.5, γ1 = .388) QB rules out record 8 (QB = 1.27) but not record 15 (QB = .75).
// clang-format off
const SearchCase kCases[] = {
    {2E9f, 1, 0, 0, {8, 15}},
    {0.4E9f, 3, 0, 0, {5, 7, 10, 14}},
    {3E9f, 0.5f, 0, 0, {}},
    {2E9f, 1, 144.5f, 0.388f, {15}},
    {0.4E9f, 1.2f, 0, 0, {8, 10, 13, 17}},  // F = F2/5 of 8, P1 = 1.2·P3 of 8 and 17 pass
};
// clang-format on

TEST(CatalogueSearch, ScreensTheCatalogueByTheTypicalMode) {
  for (const SearchCase& c : kCases) {
    const SearchOutcome found = CatalogueSearch({c.F, c.P1, {kStartPi, c.RL, c.gamma1}});
    EXPECT_FALSE(found.fault);
    std::vector<int> suitable;
    for (const SearchRow& row : found.rows()) suitable.push_back(row.record);
    EXPECT_EQ(suitable, c.suitable) << "F = " << c.F << ", P1 = " << c.P1;
    EXPECT_EQ(found.last_loaded, kCatalogueSize);
  }
}

// A row carries the record's name, its typical mode and its connection.
TEST(CatalogueSearch, RowsCarryThePictureValuesAndTheConnection) {
  const SearchOutcome found = CatalogueSearch({0.4E9f, 3, {}});
  ASSERT_EQ(found.row_count, 4);
  const Scheme schemes[] = {Scheme::CommonEmitter, Scheme::CommonBase, Scheme::CommonEmitter,
                            Scheme::CommonBase};
  for (int i = 0; i < found.row_count; ++i) {
    const SearchRow& row = found.rows()[static_cast<std::size_t>(i)];
    const TransistorRecord& record = CatalogueRecord(row.record);
    EXPECT_EQ(row.name, record.name);
    EXPECT_EQ(row.F2, record.F2);
    EXPECT_EQ(row.P3, record.P3);
    EXPECT_EQ(row.K1, record.K1);
    EXPECT_EQ(row.scheme, schemes[i]) << row.record;
  }
  EXPECT_EQ(SchemeLabel(Scheme::CommonBase), "O\x81");     // Latin O, Cyrillic Б
  EXPECT_EQ(SchemeLabel(Scheme::CommonEmitter), "O\x9D");  // Latin O, Cyrillic Э
}

TEST(CatalogueSearch, StopsAtTheFirstFaultWithTheRowsBeforeIt) {
  const SearchOutcome at_zero = CatalogueSearch({0, 1, {}});
  ASSERT_TRUE(at_zero.fault);
  EXPECT_EQ(at_zero.fault->number, kit::ErrorNumber::DivisionByZero);
  EXPECT_EQ(at_zero.fault->step.view(), "SR03");
  EXPECT_EQ(at_zero.last_loaded, 1);
  EXPECT_EQ(at_zero.row_count, 0);

  // A negative RL·γ1 left by a calculation: the radicand of QB is negative.
  const SearchOutcome negative = CatalogueSearch({2E9f, 1, {kStartPi, -10, 0.4f}});
  ASSERT_TRUE(negative.fault);
  EXPECT_EQ(negative.fault->number, kit::ErrorNumber::IllegalFunctionCall);
  EXPECT_EQ(negative.fault->step.view(), "SR04");
  EXPECT_EQ(negative.last_loaded, 1);

  // The same search succeeds afterwards: nothing is left pending.
  EXPECT_FALSE(CatalogueSearch({2E9f, 1, {}}).fault);
  EXPECT_EQ(CatalogueSearch({2E9f, 1, {}}).row_count, 2);
}

}  // namespace
}  // namespace mwstage
