// The preferred-number series of component values (E12, E24, E96) and the nearest value of one.
//
// A series gives the mantissas of one decade, from 1 up to below 10; every decade repeats them
// (4.7 pF, 47 pF, 470 nH ...). The nearest value is the nearest by ratio, on a log scale: of
// E12's 2.2 and 2.7, 2.44 is nearer 2.7 (2.7/2.44 < 2.44/2.2), though nearer 2.2 by difference.
#ifndef RFSTAGE_STANDARD_VALUES_H_
#define RFSTAGE_STANDARD_VALUES_H_

#include <optional>
#include <span>
#include <string_view>

namespace rfstage {

/// A series of preferred component values.
enum class ValueSeries {
  kE12,  ///< 12 values a decade (about 10 % tolerance)
  kE24,  ///< 24 values a decade (about 5 %)
  kE96,  ///< 96 values a decade (about 1 %)
};

/// The mantissas of one decade of `series`, ascending, from 1.0 up to below 10.
std::span<const double> SeriesMantissas(ValueSeries series);

/// The series' name as typed: "E12", "E24" or "E96".
std::string_view SeriesName(ValueSeries series);

/// The series named `name` ("E12", "E24", "E96"; a small e too); nothing for another name.
std::optional<ValueSeries> ParseSeries(std::string_view name);

/// The value of `series` nearest to `value` by ratio (on a log scale), in any decade; at an
/// exact tie the smaller. Nothing when `value` is not a finite positive number or its nearest
/// value would lie beyond the double range.
std::optional<double> NearestStandardValue(double value, ValueSeries series);

}  // namespace rfstage

#endif  // RFSTAGE_STANDARD_VALUES_H_
