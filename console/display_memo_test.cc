#include "console/display_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/number_display.h"

namespace kit {

namespace {

/// Values that a dialogue shows, with the signed zeros and neighbours one unit apart, so
/// that some share a slot of the memo and some differ only in their last bit.
std::vector<float> ShownValues() {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.7f, 28.0f, 4E8f, 1.2E-11f,
                               3.4028235E38f, 1.4E-45f, 9.9999995E6f, 1E7f, 123456.7f};
  for (int i = 0; i < 400; ++i) {
    values.push_back(static_cast<float>(i) * 0.37f + 0.001f);
    values.push_back(std::nextafter(values.back(), 1E30f));
  }
  return values;
}

TEST(DisplayMemo, GivesTheDisplayOfEveryValueShownAgainInAnyOrder) {
  const std::vector<float> values = ShownValues();
  DisplayMemo microwave;
  DisplayMemo high_frequency;
  // Three rounds, forwards, backwards and forwards again: values met in the memo, values
  // whose slot another one took since, and values never seen.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const float x = values[round == 1 ? values.size() - 1 - i : i];
      EXPECT_EQ(std::string(microwave.Of(x, MicrowaveDisplay)), MicrowaveDisplay(x)) << x;
      EXPECT_EQ(std::string(high_frequency.Of(x, HighFrequencyDisplay)), HighFrequencyDisplay(x))
          << x;
    }
  }
}

TEST(DisplayMemo, TellsTheZerosApart) {
  DisplayMemo memo;
  const auto sign_of_zero = [](float x, DisplayBuffer& out) -> std::string_view {
    out.bytes[0] = std::signbit(x) ? '-' : '+';
    return {out.bytes, 1};
  };
  EXPECT_EQ(memo.Of(0.0f, sign_of_zero), "+");
  EXPECT_EQ(memo.Of(-0.0f, sign_of_zero), "-");
  EXPECT_EQ(memo.Of(0.0f, sign_of_zero), "+");
}

}  // namespace

}  // namespace kit
