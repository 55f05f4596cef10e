// Checks the short roundings of the displays (RoundToSevenSignificant, RoundToSixteenSignificant)
// against the general one (RoundToSignificant) for every finite single and both tie rules, and
// the word-wide digit conversion (EightDigitValues) for every number below 10^8, on every core;
// prints the time taken and the first mismatches.
//   rounding_sweep [threads]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/rounded_decimal.h"

namespace {

using kit::RoundedDecimal;
using kit::Tie;

/// Whether two roundings have the same digits and exponent.
bool Same(const RoundedDecimal& a, const RoundedDecimal& b) {
  return a.count == b.count && a.exponent == b.exponent &&
         std::memcmp(a.digits, b.digits, static_cast<std::size_t>(a.count)) == 0;
}

std::string Text(const RoundedDecimal& r) {
  return "0." + std::string(r.digits, static_cast<std::size_t>(r.count)) + "E" +
         std::to_string(r.exponent);
}

/// The mismatches found, the first few of them described.
struct Findings {
  std::atomic<std::uint64_t> count{0};
  std::mutex lock;
  std::vector<std::string> first;
  void Add(std::string what) {
    if (count++ >= 20) return;
    const std::lock_guard<std::mutex> hold(lock);
    first.push_back(std::move(what));
  }
};

/// The digits of v < 10^8 written the plain way, as digit values in memory order.
std::uint64_t PlainDigitValues(std::uint32_t v) {
  unsigned char bytes[8];
  for (int i = 7; i >= 0; --i, v /= 10) bytes[i] = static_cast<unsigned char>(v % 10);
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::string Mismatch(std::uint32_t bits, Tie tie, int digits, const RoundedDecimal& got,
                     const RoundedDecimal& general) {
  char pattern[16];
  std::snprintf(pattern, sizeof pattern, "%08X", bits);
  return std::string(pattern) + " " + std::to_string(digits) + " digits" +
         (tie == Tie::ToEven ? " (ties to even): " : " (ties away): ") + Text(got) + ", not " +
         Text(general);
}

void CheckPattern(std::uint32_t bits, Findings& findings) {
  if ((bits & 0x7F800000u) == 0x7F800000u) return;  // the infinities and NaNs
  float x;
  std::memcpy(&x, &bits, sizeof x);
  for (const Tie tie : {Tie::AwayFromZero, Tie::ToEven}) {
    const RoundedDecimal seven = kit::RoundToSevenSignificant(x, tie);
    const RoundedDecimal seven_general = kit::RoundToSignificant(x, 7, tie);
    const RoundedDecimal sixteen = kit::RoundToSixteenSignificant(x, tie);
    const RoundedDecimal sixteen_general = kit::RoundToSignificant(x, 16, tie);
    if (!Same(seven, seven_general)) findings.Add(Mismatch(bits, tie, 7, seven, seven_general));
    if (!Same(sixteen, sixteen_general)) {
      findings.Add(Mismatch(bits, tie, 16, sixteen, sixteen_general));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                    : std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  Findings findings;
  constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
  constexpr std::uint32_t kNumbers = 100000000;
  constexpr std::uint64_t kChunk = 1 << 20;
  std::atomic<std::uint64_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::uint64_t from; (from = next.fetch_add(kChunk)) < kPatterns;) {
        for (std::uint64_t i = from; i < from + kChunk; ++i) {
          CheckPattern(static_cast<std::uint32_t>(i), findings);
          if (i < kNumbers) {
            const auto v = static_cast<std::uint32_t>(i);
            if (kit::EightDigitValues(v) != PlainDigitValues(v)) {
              findings.Add("digits of " + std::to_string(v));
            }
          }
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "every finite single, 7 and 16 digits, both tie rules, and the digits of every "
      "number below 10^8: checked on %u threads in %.1f s\n",
      threads, seconds);
  std::printf("mismatches: %llu\n", static_cast<unsigned long long>(findings.count.load()));
  for (const std::string& what : findings.first) std::printf("  %s\n", what.c_str());
  return findings.count == 0 ? 0 : 1;
}
