// Every point of an mwstage sweep is the first calculation of a fresh run: what one
// calculation leaves for the next (PI, RL and γ1, a raised U0) does not reach the next point.
// The core shows, for pairs of catalogue records, where carrying the state would change the
// second row; rfstage's row for the second record after the first must be the fresh one.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "mwstage/core.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

// A point of the sweep: record A calculated, then record B at the same F and P1.
struct Pair {
  int a = 0;
  int b = 0;
  float F = 0;
  float P1 = 0;
  mwstage::StageOutcome fresh;    // B as the first calculation of a run
  mwstage::StageOutcome carried;  // B with what A's calculation left
};

mwstage::StageOutcome Calculate(int record, float F, float P1, mwstage::CarriedState carried) {
  mwstage::StageInputs in;
  in.transistor = mwstage::ParametersOf(mwstage::CatalogueRecord(record));
  in.F = F;
  in.P1 = P1;
  in.carried = carried;
  return mwstage::StageCalculation(in);
}

bool SameWarnings(const mwstage::StageOutcome& x, const mwstage::StageOutcome& y) {
  return x.warning_count == y.warning_count &&
         std::equal(x.warnings().begin(), x.warnings().end(), y.warnings().begin());
}

// The first pair whose B row changes when B takes over `part` of what A left (PI, or RL and
// γ1), with B of the connection `scheme`.
std::optional<Pair> FirstPairCarrying(bool pi, mwstage::Scheme scheme) {
  for (const float F : {1e8f, 4e8f, 1e9f, 2e9f, 4e9f}) {
    for (const float P1 : {2.0f, 10.0f}) {
      for (int a = 1; a <= mwstage::kCatalogueSize; ++a) {
        const mwstage::CarriedState left = Calculate(a, F, P1, {}).carried();
        mwstage::CarriedState part;
        if (pi) part.PI = left.PI;
        if (!pi) part.RL = left.RL, part.gamma1 = left.gamma1;
        for (int b = 1; b <= mwstage::kCatalogueSize; ++b) {
          const mwstage::TransistorParameters t =
              mwstage::ParametersOf(mwstage::CatalogueRecord(b));
          if (mwstage::SchemeOf(t) != scheme) continue;
          Pair pair{a, b, F, P1, Calculate(b, F, P1, {}), Calculate(b, F, P1, part)};
          const bool differs = pi ? pair.fresh.results.KP != pair.carried.results.KP
                                  : !SameWarnings(pair.fresh, pair.carried);
          if (differs && !pair.fresh.fault) return pair;
        }
      }
    }
  }
  return std::nullopt;
}

std::string Text(float x) {
  std::ostringstream text;
  text.precision(9);
  text << x;
  return text.str();
}

// rfstage's rows for --transistor LIST at the pair's F and P1, one JSON object each.
std::vector<nlohmann::json> Rows(const std::string& list, const Pair& pair) {
  const testing::Ran ran =
      testing::RunProcess({RFSTAGE_BINARY, "mwstage", "--transistor", list, "--freq", Text(pair.F),
                           "--power", Text(pair.P1), "--format", "jsonl"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  std::vector<nlohmann::json> rows;
  std::istringstream lines(ran.out);
  for (std::string line; std::getline(lines, line);) rows.push_back(nlohmann::json::parse(line));
  return rows;
}

// B's row after A is B's row alone.
void ExpectFresh(const Pair& pair) {
  const std::vector<nlohmann::json> both =
      Rows(std::to_string(pair.a) + "," + std::to_string(pair.b), pair);
  const std::vector<nlohmann::json> alone = Rows(std::to_string(pair.b), pair);
  ASSERT_EQ(both.size(), 2u);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(both[1], alone[0]) << pair.a << " then " << pair.b;
}

TEST(FreshRun, PiOfACommonBaseRunDoesNotReachTheNextCommonEmitterPoint) {
  const std::optional<Pair> pair = FirstPairCarrying(true, mwstage::Scheme::CommonEmitter);
  ASSERT_TRUE(pair.has_value()) << "no pair of records where PI is carried";
  ExpectFresh(*pair);
  const nlohmann::json row =
      Rows(std::to_string(pair->a) + "," + std::to_string(pair->b), *pair)[1];
  EXPECT_EQ(row["KP"].get<float>(), static_cast<float>(pair->fresh.results.KP));
  EXPECT_NE(row["KP"].get<float>(), static_cast<float>(pair->carried.results.KP));
}

TEST(FreshRun, RlAndGamma1OfOnePointDoNotReachTheNextCommonBasePoint) {
  const std::optional<Pair> pair = FirstPairCarrying(false, mwstage::Scheme::CommonBase);
  ASSERT_TRUE(pair.has_value()) << "no pair of records where RL and γ1 are carried";
  ExpectFresh(*pair);
  // Carried, RL·γ1 would give B the warning to change the frequency (QB > 1).
  ASSERT_TRUE(pair->carried.Has(mwstage::Warning::ChangeFrequency));
  const nlohmann::json row =
      Rows(std::to_string(pair->a) + "," + std::to_string(pair->b), *pair)[1];
  EXPECT_EQ(pair->fresh.Has(mwstage::Warning::ChangeFrequency),
            row["warnings"].get<std::string>().find("ИЗМЕНИТЕ") != std::string::npos);
}

}  // namespace
}  // namespace rfstage
