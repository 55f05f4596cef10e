#include "tests/exhaustive/sample_patterns.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/exhaustive/exact_expansion.h"

namespace {

using Patterns = std::vector<std::uint32_t>;

constexpr std::uint32_t kSign = 0x80000000u;
constexpr std::uint32_t kLargestFinite = 0x7F7FFFFFu;

/// Adds the pattern and its `radius` neighbours on each side (same sign), both signs.
void AddAround(std::uint32_t magnitude, int radius, Patterns* out) {
  for (int d = -radius; d <= radius; ++d) {
    const long long p = static_cast<long long>(magnitude) + d;
    if (p < 0 || p > kLargestFinite) continue;
    out->push_back(static_cast<std::uint32_t>(p));
    out->push_back(static_cast<std::uint32_t>(p) | kSign);
  }
}

/// The pattern of the single nearest to a decimal text (the reader rounds correctly).
std::uint32_t Nearest(const std::string& decimal) {
  return std::bit_cast<std::uint32_t>(std::strtof(decimal.c_str(), nullptr)) & ~kSign;
}

/// The pattern of q × 2^-j, exact for an odd q below 2^24.
std::uint32_t Dyadic(long long q, int j) {
  return std::bit_cast<std::uint32_t>(std::ldexp(static_cast<float>(q), -j));
}

/// A count thinned by scale, at least 1.
long long Thin(double count, double scale) { return std::max(1LL, std::llround(count * scale)); }

void AddEdges(double scale, Patterns* out) {
  for (std::uint32_t b = 0; b < 4096; ++b) {
    AddAround(b, 0, out);                   // zero and the smallest subnormals
    AddAround(0x007FFFFFu - b, 0, out);     // the largest subnormals
    AddAround(0x00800000u + b, 0, out);     // the smallest normals
    AddAround(kLargestFinite - b, 0, out);  // the largest singles
  }
  const auto stride = static_cast<std::uint32_t>(Thin(397 / scale, 1.0));
  for (std::uint32_t b = 0; b < 0x00800000u; b += stride) AddAround(b, 0, out);  // subnormals
}

void AddPowers(Patterns* out) {
  for (int k = -46; k <= 39; ++k) AddAround(Nearest("1E" + std::to_string(k)), 64, out);
  for (int k = -149; k <= 127; ++k)
    AddAround(std::bit_cast<std::uint32_t>(std::ldexp(1.0f, k)), 4, out);
}

/// The singles on both sides of (N + 1/2) × 10^scale10, N an integer.
void AddHalf(long long n, int scale10, Patterns* out) {
  AddAround(Nearest(std::to_string(n) + "5E" + std::to_string(scale10 - 1)), 2, out);
}

/// Halves of the 7-digit display in every decade: fixed ones and a seeded spread.
void AddSevenDigitHalves(double scale, Patterns* out) {
  std::mt19937_64 random(7);
  const long long fixed[] = {1000000, 1000001, 1999999, 4999999, 5000000, 9999998, 9999999};
  const long long spread = Thin(900, scale);
  for (int decade = -52; decade <= 32; ++decade) {
    for (long long n : fixed) AddHalf(n, decade, out);
    for (long long i = 0; i < spread; ++i)
      AddHalf(1000000 + static_cast<long long>(random() % 9000000), decade, out);
  }
}

/// Exact ties q / 2^j of a display rounding to `digits` significant digits: q odd below
/// 2^24 with q × 5^j of digits + 1 digits (the last one a 5); each with its neighbours.
void AddTies(int digits, double per_j, Patterns* out) {
  const long double low = std::pow(10.0L, digits), high = low * 10;
  const long long per = std::max(1LL, std::llround(per_j));
  for (int j = 0; j <= 24; ++j) {
    const long double five = std::pow(5.0L, j);
    const long long first = std::max(1LL, static_cast<long long>(std::ceil(low / five)));
    const long long last =
        std::min((1LL << 24) - 1, static_cast<long long>(std::ceil(high / five)) - 1);
    if (first > last) continue;
    // q / 2^j with j > 0 ends in 5 whenever q is odd; a whole tie (j = 0) must end in 5.
    const long long unit = j == 0 ? 10 : 2;
    const long long step = unit * std::max(1LL, (last - first) / (unit * per));
    long long q = first;
    while (j == 0 ? q % 10 != 5 : q % 2 != 1) ++q;
    for (; q <= last; q += step) AddAround(Dyadic(q, j) & ~kSign, 1, out);
  }
}

/// Halves of the "##.#" field, (k + 1/2) / 10 below 10^6, and its exact ties x.25 and x.75.
void AddFixedFieldHalves(double scale, Patterns* out) {
  for (long long k = 0; k < 2000; ++k) AddHalf(k, -1, out);
  const long long stride = Thin(1.0 / scale * 97, 1.0);
  for (long long k = 2000; k < 10'000'000; k += stride) AddHalf(k, -1, out);
  for (long long q = 1; q < 4'000'000; q += q < 8000 ? 2 : 2 * stride)
    AddAround(Dyadic(q, 2) & ~kSign, 1, out);
}

/// Halves of the two-digit exponent form, (d + 1/2) × 10^e, all of them.
void AddExponentFieldHalves(Patterns* out) {
  for (int decade = -47; decade <= 38; ++decade) {
    for (long long d = 10; d <= 99; ++d) AddHalf(d, decade, out);
  }
}

void AddRandom(double scale, Patterns* out) {
  std::mt19937 random(20240601);
  const long long count = Thin(1'000'000, scale);
  for (long long i = 0; i < count; ++i) out->push_back(static_cast<std::uint32_t>(random()));
}

}  // namespace

std::vector<std::uint32_t> SamplePatterns(double scale) {
  Patterns out;
  AddEdges(scale, &out);
  AddPowers(&out);
  AddSevenDigitHalves(scale, &out);
  AddTies(7, 10000 * scale, &out);   // the microwave display's ties
  AddTies(16, 10000 * scale, &out);  // the HF display's ties
  AddFixedFieldHalves(scale, &out);
  AddExponentFieldHalves(&out);
  AddRandom(scale, &out);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  std::erase_if(out, IsInfOrNaN);
  return out;
}
