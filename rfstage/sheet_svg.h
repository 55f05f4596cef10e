// The drawings of the design sheet as inline SVG: the reserves as bars with the 1.0 line, a
// result swept over one input with the point marked, and a matching network's schematic.
#ifndef RFSTAGE_SHEET_SVG_H_
#define RFSTAGE_SHEET_SVG_H_

#include <string>
#include <string_view>
#include <vector>

#include "rfstage/network_response.h"
#include "rfstage/stage_point.h"

namespace rfstage {

/// `value` with an SI prefix and `unit`, four significant digits: "4.7 pF", "433 MHz".
std::string SiText(double value, std::string_view unit);

/// `text` with & < > " ' written as character references.
std::string HtmlEscape(std::string_view text);

/// One bar of the reserve chart.
struct ReserveBar {
  std::string symbol;  ///< "res_U1"
  double value = 0.0;  ///< the reserve
};

/// The reserves as horizontal bars on a scale from 0, with the line at 1.0.
std::string ReserveChartSvg(const std::vector<ReserveBar>& bars);

/// A result over an input: a polyline (broken where the result was not reached), axes with
/// ticks, the point's value marked.
std::string SweepChartSvg(const SweepCurve& curve);

/// The schematic of a ladder, elements from the R0 end (left) to the transistor end (right),
/// each labelled with its value; `transistor_end` names the right-hand terminal.
std::string SchematicSvg(const std::vector<Component>& components, double r0,
                         std::string_view transistor_end);

}  // namespace rfstage

#endif  // RFSTAGE_SHEET_SVG_H_
