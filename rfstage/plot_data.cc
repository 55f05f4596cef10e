// The points of a plot as they are kept until it is drawn.
#include <algorithm>
#include <cmath>
#include <limits>

#include "rfstage/plot.h"

namespace rfstage {

// A series' number is its place in series_, which only grows, so numbers already stored in points
// stay valid.
std::uint32_t PlotData::SeriesOf(const std::string& name) {
  const auto found = std::find(series_.begin(), series_.end(), name);
  if (found != series_.end()) return static_cast<std::uint32_t>(found - series_.begin());
  series_.push_back(name);
  return static_cast<std::uint32_t>(series_.size() - 1);
}

std::uint8_t PlotData::KindOf(const std::string& name) {
  static const std::string kOther = "other warnings, checks and faults";
  const auto found = std::find(kinds_.begin(), kinds_.end(), name);
  if (found != kinds_.end()) return static_cast<std::uint8_t>(found - kinds_.begin());
  // The table is full and holds kOther, so this call finds it and goes no deeper.
  if (kinds_.size() == kMostKinds) return KindOf(kOther);
  // The last place goes to kOther whatever the name: with kMostKinds 8, seven kinds keep their
  // names and the eighth new one, like those after it, gets number 7.
  kinds_.push_back(kinds_.size() + 1 == kMostKinds ? kOther : name);
  return static_cast<std::uint8_t>(kinds_.size() - 1);
}

void PlotData::Add(const PlotPoint& point) {
  Stored stored{point.x, point.y, SeriesOf(point.series), point.gap, {}, {}};
  for (const std::string& mark : point.marks) {
    const std::uint8_t kind = KindOf(mark);
    // Compared by number, not name: two marks that both fall under kOther are kept once.
    if (std::find(stored.kinds.begin(), stored.kinds.end(), kind) == stored.kinds.end()) {
      stored.kinds.push_back(kind);
    }
  }
  stored.values.resize(ranges_.size(), std::numeric_limits<float>::quiet_NaN());
  for (std::size_t i = 0; i < ranges_.size() && i < point.values.size(); ++i) {
    // Skipped values stay NaN and leave the range alone, so an infinity cannot stretch an axis.
    if (point.gap || !point.values[i] || !std::isfinite(*point.values[i])) continue;
    stored.values[i] = *point.values[i];
    ranges_[i].Take(*point.values[i]);
  }
  // Taken for gaps too, so the axis also covers points without values.
  x_range_.Take(point.x);
  y_range_.Take(point.y);
  points_.push_back(std::move(stored));
}

}  // namespace rfstage
