// The kit's number displays against the reference over a fixed sample of bit patterns.
// The full run over all 2^32 patterns is the separate tool exhaustive_sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/exhaustive/display_check.h"
#include "tests/exhaustive/exact_expansion.h"
#include "tests/exhaustive/sample_patterns.h"

// An unoptimised or sanitised build checks a smaller sample, to stay well under a minute even
// on two cores.
#ifndef EXHAUSTIVE_SAMPLE_SCALE
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define EXHAUSTIVE_SANITIZED 1
#endif
#endif
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && \
    !defined(EXHAUSTIVE_SANITIZED)
#define EXHAUSTIVE_SAMPLE_SCALE 1.0
#else
#define EXHAUSTIVE_SAMPLE_SCALE 0.05
#endif
#endif

namespace {

TEST(NumberDisplays, MatchTheReferenceOverTheSample) {
  const std::vector<std::uint32_t> sample = SamplePatterns(EXHAUSTIVE_SAMPLE_SCALE);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const Tally tally = CheckPatterns(
      sample.size(), [&](std::uint64_t i) { return sample[i]; }, threads, 20);
  std::printf("checked %llu patterns on %u threads: %llu mismatches\n",
              static_cast<unsigned long long>(tally.checked), threads,
              static_cast<unsigned long long>(tally.mismatches));
  EXPECT_EQ(tally.checked, sample.size());
  EXPECT_EQ(tally.mismatches, 0u);
  for (const Mismatch& m : tally.first) ADD_FAILURE() << Describe(m);
}

TEST(NumberDisplays, SampleHoldsTheEdgesAndTheTies) {
  const std::vector<std::uint32_t> sample = SamplePatterns(0.01);
  auto has = [&](std::uint32_t bits) {
    return std::binary_search(sample.begin(), sample.end(), bits);
  };
  for (std::uint32_t bits :
       {0x00000000u, 0x80000000u, 0x00000001u, 0x007FFFFFu, 0x00800000u, 0x7F7FFFFFu, 0xFF7FFFFFu,
        0x3F800000u, 0x3DCCCCCDu /* 0.1 */, 0x4B189680u /* 1E7 */, 0x4E9502F9u /* 1.25E9 */}) {
    EXPECT_TRUE(has(bits)) << std::hex << bits;
  }
  EXPECT_FALSE(has(0x7F800000u));  // infinity
  // Exact ties: 8 digits ending in 5 (the 7-digit display), 17 digits (the HF display).
  std::size_t ties7 = 0, ties16 = 0;
  for (std::uint32_t bits : sample) {
    const Expansion e = ExpandExactly(bits);
    if (e.digits.empty() || e.digits.back() != '5') continue;
    ties7 += e.digits.size() == 8 ? 1 : 0;
    ties16 += e.digits.size() == 17 ? 1 : 0;
  }
  EXPECT_GT(ties7, 100u);
  EXPECT_GT(ties16, 100u);
}

}  // namespace
