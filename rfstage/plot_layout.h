// The layout of a plot: the quantities gathered onto axes by their units, the SI prefix of
// each axis, and the labels that name a quantity by its meaning and unit.
#ifndef RFSTAGE_PLOT_LAYOUT_H_
#define RFSTAGE_PLOT_LAYOUT_H_

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "console/quantity.h"

namespace rfstage {

/// A quantity drawn on a plot, as its column describes it.
struct PlotQuantity {
  std::string name{};                 ///< the column's header, for the legend ("P0_W")
  std::string meaning{};              ///< "consumed power"; may be empty
  kit::Unit unit = kit::Unit::kNone;  ///< its unit
};

/// The smallest and largest values seen of a quantity.
struct ValueRange {
  double low = std::numeric_limits<double>::infinity();    ///< the smallest value
  double high = -std::numeric_limits<double>::infinity();  ///< the largest value
  /// Whether any value was seen.
  bool empty() const { return low > high; }
  /// Takes a finite value in.
  void Take(double value);
  /// The largest magnitude seen, 0 when none.
  double Largest() const;
};

/// A power of a thousand that the values of an axis are divided by, and its SI prefix.
struct SiScale {
  double factor = 1.0;  ///< the values are divided by it
  std::string prefix;   ///< "M", "µ", ...; empty for 1
};

/// The scale for values of `unit` up to `largest` in magnitude: the prefix that leaves 1 to
/// 999 before it (from femto to tera), for the units that take prefixes (Hz, W, V, A, ohm, F,
/// H, S); 1 for the others and for 0.
SiScale ScaleFor(kit::Unit unit, double largest);

/// The unit as an axis shows it, with its prefix: "MHz", "kΩ", "°"; empty for kNone.
std::string UnitText(kit::Unit unit, const SiScale& scale);

/// The symbol of a header: the header less its unit's suffix ("P0_W" is "P0").
std::string SymbolOf(const std::string& header, kit::Unit unit);

/// Whether the quantity is a reserve (its symbol starts with "res_"): its axis has the line
/// of reserve 1.
bool IsReserve(const PlotQuantity& quantity);

/// The label of an axis: the quantity's meaning and symbol, then the unit ("consumed power
/// P0, W"); for several quantities their symbols ("P0, P1, W"; "reserves res_U1, res_P2").
std::string AxisLabel(const std::vector<const PlotQuantity*>& quantities, const SiScale& scale);

/// The quantities that share one axis.
struct PlotGroup {
  std::vector<std::size_t> members;   ///< the quantities, by their place in the request
  kit::Unit unit = kit::Unit::kNone;  ///< their unit
  bool reserve = false;               ///< whether they are reserves
  ValueRange range;                   ///< the values they took, all together
  SiScale scale;                      ///< the axis's prefix
};

/// The quantities gathered by unit, in the order they were asked for: one axis per unit;
/// reserves on an axis of their own; other quantities without a unit share an axis only when
/// their largest magnitudes are within a factor of ten (a gain of 40 and an efficiency of 0.6
/// are not drawn on one axis).
std::vector<PlotGroup> GroupQuantities(const std::vector<PlotQuantity>& quantities,
                                       const std::vector<ValueRange>& ranges);

}  // namespace rfstage

#endif  // RFSTAGE_PLOT_LAYOUT_H_
