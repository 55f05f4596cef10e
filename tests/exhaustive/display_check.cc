/*
 * Renders the same single bit pattern with the kit and with the reference and records the texts
 * that differ. CheckPattern does so for one pattern, CheckPatterns for a range of indices. The
 * threads draw blocks of indices from one atomic counter and tally on their own, so each takes the
 * lock just once, when its tally joins the total.
 */
#include "tests/exhaustive/display_check.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <mutex>
#include <thread>

#include "console/number_display.h"
#include "tests/exhaustive/exact_expansion.h"
#include "tests/exhaustive/reference_displays.h"

using kit::HighFrequencyDisplay;
using kit::MicrowaveDisplay;
using kit::PictureDisplay;

namespace {

void Compare(std::uint32_t bits, const char* display, const std::string& kit,
             const std::string& reference, std::vector<Mismatch>* mismatches) {
  if (kit != reference) mismatches->push_back({bits, display, kit, reference});
}

/// Patterns handed out to the threads in blocks of this many.
constexpr std::uint64_t kBlock = 1 << 14;

}  // namespace

OpenPoints CheckPattern(std::uint32_t bits, std::vector<Mismatch>* mismatches) {
  const float x = std::bit_cast<float>(bits);
  const std::string hf = ReferenceHighFrequency(bits);
  const std::string fixed = ReferenceFixedField(bits);
  Compare(bits, "Microwave", MicrowaveDisplay(x), ReferenceMicrowave(bits), mismatches);
  Compare(bits, "HighFrequency", HighFrequencyDisplay(x), hf, mismatches);
  Compare(bits, "##.#", PictureDisplay("##.#", {x}), fixed, mismatches);
  Compare(bits, "##.#^^^^", PictureDisplay("##.#^^^^", {x}), ReferenceExponentField(bits),
          mismatches);
  // Shifting out the sign bit leaves 0 for both zeros, so minus zero (0x80000000) does not count
  // as a negative number rounded to 0.0.
  const bool negative_nonzero = (bits >> 31) != 0 && (bits << 1) != 0;
  return {hf.size() > 2 && hf[2] == 'E', negative_nonzero && fixed == " 0.0"};
}

Tally CheckPatterns(std::uint64_t count, const std::function<std::uint32_t(std::uint64_t)>& pattern,
                    unsigned threads, std::size_t keep, std::atomic<std::uint64_t>* done) {
  Tally total;
  std::mutex lock;
  std::atomic<std::uint64_t> own_next{0};
  // The counter also sets where work starts, so `done` must come in as 0 for all indices to be
  // checked. It ends past count, because each thread's last draw still adds a block: 20000
  // patterns on 2 threads leave it at 65536.
  std::atomic<std::uint64_t>& next = done != nullptr ? *done : own_next;
  auto work = [&] {
    Tally mine;
    std::vector<Mismatch> found;
    for (std::uint64_t start; (start = next.fetch_add(kBlock)) < count;) {
      for (std::uint64_t i = start; i < std::min(count, start + kBlock); ++i) {
        const std::uint32_t bits = pattern(i);
        if (IsInfOrNaN(bits)) continue;
        ++mine.checked;
        found.clear();
        const OpenPoints open = CheckPattern(bits, &found);
        mine.hf_one_digit += open.hf_one_digit ? 1 : 0;
        mine.minus_to_zero += open.minus_to_zero ? 1 : 0;
        mine.mismatches += found.size();
        for (Mismatch& m : found) {
          // Past `keep` only the count goes on; which mismatches are kept can depend on how the
          // blocks fell to the threads.
          if (mine.first.size() < keep) mine.first.push_back(std::move(m));
        }
      }
    }
    std::lock_guard<std::mutex> guard(lock);
    total.checked += mine.checked;
    total.mismatches += mine.mismatches;
    total.hf_one_digit += mine.hf_one_digit;
    total.minus_to_zero += mine.minus_to_zero;
    for (Mismatch& m : mine.first) {
      if (total.first.size() < keep) total.first.push_back(std::move(m));
    }
  };
  std::vector<std::thread> pool;
  // Zero threads run as one. The threads call `pattern` concurrently and use this function's
  // locals by reference, so they must be joined before it returns.
  for (unsigned t = 0; t < std::max(threads, 1u); ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  std::sort(total.first.begin(), total.first.end(),
            [](const Mismatch& a, const Mismatch& b) { return a.bits < b.bits; });
  return total;
}

std::string Describe(const Mismatch& m) {
  char head[64];
  // Nine significant digits are enough to tell any two finite singles apart.
  std::snprintf(head, sizeof head, "0x%08X (%.9g): ", m.bits,
                static_cast<double>(std::bit_cast<float>(m.bits)));
  return head + m.display + " kit [" + m.kit + "] reference [" + m.reference + "]";
}
