// The E series as the tables of preferred numbers give them, and the nearest value by ratio.
#include "rfstage/standard_values.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace rfstage {
namespace {

// clang-format off
constexpr std::array<double, 12> kE12 = {
    1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr std::array<double, 24> kE24 = {
    1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
    3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
constexpr std::array<double, 96> kE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30,
    1.33, 1.37, 1.40, 1.43, 1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74,
    1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10, 2.15, 2.21, 2.26, 2.32,
    2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12,
    4.22, 4.32, 4.42, 4.53, 4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49,
    5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65, 6.81, 6.98, 7.15, 7.32,
    7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};
// clang-format on

// m * 10^decade, dividing by an exact power of ten for the small decades (the pF and nH of
// a network), so that 4.7 and -12 give the double nearest 4.7e-12 wherever 10^12 is exact.
double Scaled(double mantissa, int decade) {
  if (decade < 0) return mantissa / std::pow(10.0, -decade);
  return mantissa * std::pow(10.0, decade);
}

// The decade of a finite positive value: 10^d <= value < 10^(d+1), corrected where log10
// rounds across a power of ten.
int DecadeOf(double value) {
  int decade = static_cast<int>(std::floor(std::log10(value)));
  if (Scaled(1.0, decade) > value) --decade;
  if (Scaled(1.0, decade + 1) <= value) ++decade;
  return decade;
}

}  // namespace

std::span<const double> SeriesMantissas(ValueSeries series) {
  switch (series) {
    case ValueSeries::kE12: return kE12;
    case ValueSeries::kE24: return kE24;
    case ValueSeries::kE96: return kE96;
  }
  return kE24;
}

std::string_view SeriesName(ValueSeries series) {
  switch (series) {
    case ValueSeries::kE12: return "E12";
    case ValueSeries::kE24: return "E24";
    case ValueSeries::kE96: return "E96";
  }
  return "E24";
}

std::optional<ValueSeries> ParseSeries(std::string_view name) {
  for (const ValueSeries series : {ValueSeries::kE12, ValueSeries::kE24, ValueSeries::kE96}) {
    const std::string_view known = SeriesName(series);
    if (name.size() == known.size() && std::toupper(static_cast<unsigned char>(name[0])) == 'E' &&
        name.substr(1) == known.substr(1)) {
      return series;
    }
  }
  return std::nullopt;
}

std::optional<double> NearestStandardValue(double value, ValueSeries series) {
  if (!std::isfinite(value) || value <= 0.0) return std::nullopt;
  const int decade = DecadeOf(value);
  // The mantissa's neighbours: the series' values in [1, 10), and 10, the next decade's 1,
  // scanned ascending so that a tie keeps the smaller.
  const double mantissa_log = std::log10(value) - decade;
  double best = 0.0;
  double best_distance = std::numeric_limits<double>::infinity();
  for (const double candidate : SeriesMantissas(series)) {
    const double distance = std::abs(std::log10(candidate) - mantissa_log);
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  if (std::abs(1.0 - mantissa_log) < best_distance) best = 10.0;
  const double nearest = Scaled(best, decade);
  if (!std::isfinite(nearest) || nearest == 0.0) return std::nullopt;
  return nearest;
}

}  // namespace rfstage
