#include "mwstage/search.h"

#include <gtest/gtest.h>

#include <vector>

#include "mwstage/catalogue.h"
#include "mwstage/run_state.h"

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
const SearchCase kCases[] = {
    {2E9f, 1, 0, 0, {8, 15}},
    {0.4E9f, 3, 0, 0, {5, 7, 10, 14}},
    {3E9f, 0.5f, 0, 0, {}},
    {2E9f, 1, 144.5f, 0.388f, {15}},
    {0.4E9f, 1.2f, 0, 0, {8, 10, 13, 17}},  // F = F2/5 of 8, P1 = 1.2·P3 of 8 and 17 pass
};

TEST(RecordIsSuitable, ScreensTheCatalogueByTheTypicalMode) {
  for (const SearchCase& c : kCases) {
    State() = RunState{};
    State().PI = 3.141593f;
    State().F = c.F;
    State().P1 = c.P1;
    State().stage.RL = c.RL;
    State().stage.gamma1 = c.gamma1;
    std::vector<int> suitable;
    for (int k = 1; k <= kCatalogueSize; ++k) {
      LoadRecord(k);
      if (RecordIsSuitable()) suitable.push_back(k);
    }
    EXPECT_EQ(suitable, c.suitable) << "F = " << c.F << ", P1 = " << c.P1;
  }
}

}  // namespace
