/*
 * Works out the axes of a plot from its quantities and the ranges of their values. GroupQuantities
 * gathers the quantities into groups, widens a group's range as members join, and sets the scales
 * through ScaleFor at the end; AxisLabel and UnitText turn a scale into words. The functions keep
 * no state between calls.
 */
#include "rfstage/plot_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rfstage {

namespace {

bool TakesPrefix(kit::Unit unit) {
  switch (unit) {
    case kit::Unit::kHertz:
    case kit::Unit::kWatt:
    case kit::Unit::kVolt:
    case kit::Unit::kAmpere:
    case kit::Unit::kOhm:
    case kit::Unit::kFarad:
    case kit::Unit::kHenry:
    case kit::Unit::kSiemens: return true;
    default: return false;
  }
}

std::string UnitSymbol(kit::Unit unit) {
  switch (unit) {
    case kit::Unit::kOhm: return "Ω";
    case kit::Unit::kDegree: return "°";
    case kit::Unit::kCelsius: return "°C";
    default: return std::string(kit::UnitName(unit));
  }
}

// Whether a quantity without a unit may join the axis of `group`: of a like size.
bool LikeSize(const PlotGroup& group, const ValueRange& range) {
  const double a = group.range.Largest();
  const double b = range.Largest();
  // A largest value of 0 joins any group, which also keeps the division below from a zero divisor.
  // Otherwise 5 and 0.6 share an axis (8.3), while 40 and 0.6 do not (66.7).
  if (a == 0.0 || b == 0.0) return true;
  return std::max(a, b) / std::min(a, b) <= 10.0;
}

}  // namespace

void ValueRange::Take(double value) {
  if (!std::isfinite(value)) return;
  low = std::min(low, value);
  high = std::max(high, value);
}

double ValueRange::Largest() const {
  return empty() ? 0.0 : std::max(std::fabs(low), std::fabs(high));
}

SiScale ScaleFor(kit::Unit unit, double largest) {
  // The negated comparison also catches NaN; the logarithm below needs a positive finite number to
  // become an int.
  if (!TakesPrefix(unit) || !(largest > 0.0) || !std::isfinite(largest)) return {};
  static constexpr std::array<const char*, 10> kPrefixes = {"f", "p", "n", "µ", "m",
                                                            "",  "k", "M", "G", "T"};
  // The power of a thousand, with a little room so that 999.9999 stays below the next one.
  const int thousands = static_cast<int>(std::floor(std::log10(largest * (1 + 1e-9)) / 3.0));
  // 4e8 gives floor(8.6 / 3) = 2, so the factor is 1e6 and the prefix at place 7 is "M". The clamp
  // keeps the place within 0 to 9; 1e-18 stays in femto.
  const int step = std::clamp(thousands, -5, 4);
  return {std::pow(10.0, 3 * step), kPrefixes[static_cast<std::size_t>(step + 5)]};
}

std::string UnitText(kit::Unit unit, const SiScale& scale) {
  if (unit == kit::Unit::kNone) return "";
  return scale.prefix + UnitSymbol(unit);
}

std::string SymbolOf(const std::string& header, kit::Unit unit) {
  const std::string_view suffix = kit::UnitSuffix(unit);
  if (!suffix.empty() && header.ends_with(suffix)) {
    return header.substr(0, header.size() - suffix.size());
  }
  return header;
}

bool IsReserve(const PlotQuantity& quantity) {
  return quantity.unit == kit::Unit::kNone && quantity.name.rfind("res_", 0) == 0;
}

std::string AxisLabel(const std::vector<const PlotQuantity*>& quantities, const SiScale& scale) {
  std::string label;
  for (const PlotQuantity* quantity : quantities) {
    if (!label.empty()) label += ", ";
    if (quantities.size() == 1 && !quantity->meaning.empty()) label += quantity->meaning + " ";
    label += SymbolOf(quantity->name, quantity->unit);
  }
  if (quantities.size() > 1 && IsReserve(*quantities.front())) label = "reserves " + label;
  // The first quantity's unit speaks for all of them, so the list must hold quantities of one
  // unit.
  const std::string unit = quantities.empty() ? "" : UnitText(quantities.front()->unit, scale);
  if (!unit.empty()) label += ", " + unit;
  return label;
}

std::vector<PlotGroup> GroupQuantities(const std::vector<PlotQuantity>& quantities,
                                       const std::vector<ValueRange>& ranges) {
  std::vector<PlotGroup> groups;
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    const PlotQuantity& quantity = quantities[i];
    const bool reserve = IsReserve(quantity);
    const auto fits = [&](const PlotGroup& group) {
      if (group.unit != quantity.unit || group.reserve != reserve) return false;
      // LikeSize compares with the group's range so far, so the order counts: 1, 8 and 60 share
      // one axis, since 60 / 8 is 7.5.
      return reserve || quantity.unit != kit::Unit::kNone || LikeSize(group, ranges[i]);
    };
    auto group = std::find_if(groups.begin(), groups.end(), fits);
    if (group == groups.end()) {
      groups.push_back({{}, quantity.unit, reserve, {}, {}});
      // push_back may move the groups and invalidate the iterator, so it is taken anew.
      group = groups.end() - 1;
    }
    group->members.push_back(i);
    if (!ranges[i].empty()) {
      group->range.Take(ranges[i].low);
      group->range.Take(ranges[i].high);
    }
  }
  // Only now are the ranges complete; a scale taken earlier could be too small for a later member.
  for (PlotGroup& group : groups) group.scale = ScaleFor(group.unit, group.range.Largest());
  return groups;
}

}  // namespace rfstage
