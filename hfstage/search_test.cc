// The catalogue search of the core: the records it lists for F and P1.
#include <gtest/gtest.h>

#include <vector>

#include "hfstage/catalogue.h"
#include "hfstage/core.h"

namespace hfstage {
namespace {

/// The numbers of the records that the search lists for F and P1.
std::vector<int> Found(float F, float P1) {
  const SearchHits hits = SearchCatalogue(F, P1);
  return {hits.numbers.begin(), hits.numbers.begin() + hits.count};
}

struct SearchCase {
  float F;
  float P1;
  std::vector<int> found;
};

TEST(SearchCatalogueTest, FindsTheRecordsWhoseTypicalModeSuits) {
  // clang-format off
  const SearchCase cases[] = {
      {3E7f, 50.0f, {1, 6, 7}},
      {1E8f, 5.0f, {2}},
      {2E8f, 40.0f, {8}},
      // 1.2 * 75 is just below 90 with the double-precision 1.2 (just above with 1.2f).
      {3E7f, 90.0f, {}},
      // 1.2 * 3E7 is just below 3.6E7 for the same reason.
      {3.6E7f, 50.0f, {}},
      // 0.3 * 50 is just below 15 with the double-precision 0.3 (just above with 0.3f).
      {3E7f, 15.0f, {6, 7}},
      // Ties pass: F2 / 5 = 6E6 exactly for records 1, 6 and 7; but 1.2 * 50 is just
      // below 60, so at P1 = 60 records 6 and 7 fail test 2.
      {6E6f, 60.0f, {1}},
      {6E6f, 50.0f, {1, 6, 7}},
      // 0.5 * F1 = 1.5E8 exactly for record 3: the tie passes, the next single above fails.
      {1.5E8f, 40.0f, {3, 8}},
      {150000016.0f, 40.0f, {8}},
      // Nothing typed yet: no record has its typical mode at 0.
      {0.0f, 0.0f, {}},
  };
  // clang-format on
  for (const SearchCase& c : cases) {
    EXPECT_EQ(Found(c.F, c.P1), c.found) << "F = " << c.F << ", P1 = " << c.P1;
  }
}

// The search is the five tests of RecordSuits over the records in order.
TEST(SearchCatalogueTest, ListsExactlyTheRecordsThatSuit) {
  for (const float F : {6E6f, 3E7f, 1E8f, 2E8f, 4E8f}) {
    for (const float P1 : {0.3f, 2.0f, 7.0f, 40.0f, 50.0f, 100.0f}) {
      std::vector<int> suits;
      for (int number = 1; number <= kCatalogueSize; ++number) {
        if (RecordSuits(CatalogueEntry(number).values, F, P1)) suits.push_back(number);
      }
      EXPECT_EQ(Found(F, P1), suits) << "F = " << F << ", P1 = " << P1;
    }
  }
}

}  // namespace
}  // namespace hfstage
