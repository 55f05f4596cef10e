/*
 * Builds SVG drawings and formatted numbers as strings for embedding in an HTML page. The three
 * chart functions share the same small helpers: Open starts the drawing, Text and Line append
 * elements, Ticks chooses the axis values and SiText words the numbers. Coordinates go through N
 * and text content through HtmlEscape, while looks are left to CSS class names that the page has
 * to define. Nothing is kept between calls, so the functions can be called in any order.
 */
#include "rfstage/sheet_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace rfstage {

namespace {

// A number as SVG coordinates take it.
std::string N(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A text element.
std::string Text(double x, double y, std::string_view text, std::string_view anchor = "start",
                 std::string_view css = "") {
  return "<text x=\"" + N(x) + "\" y=\"" + N(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
         (css.empty() ? "" : " class=\"" + std::string(css) + "\"") + ">" + HtmlEscape(text) +
         "</text>";
}

// A line element.
std::string Line(double x1, double y1, double x2, double y2, std::string_view css = "ink") {
  return "<line x1=\"" + N(x1) + "\" y1=\"" + N(y1) + "\" x2=\"" + N(x2) + "\" y2=\"" + N(y2) +
         "\" class=\"" + std::string(css) + "\"/>";
}

// The opening of an SVG of this size.
std::string Open(int width, int height, std::string_view title) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\" role=\"img\"><title>" + HtmlEscape(title) + "</title>";
}

// Five round tick values spanning [low, high].
std::vector<double> Ticks(double low, double high) {
  // The step is a quarter of the span rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. For 0
  // to 3.3 the quarter is 0.825 and the magnitude 0.1, so the step becomes 1 and the ticks are 0,
  // 1, 2 and 3.
  const double span = high - low;
  // The negated test also catches a NaN span, and it keeps a zero span away from log10.
  if (!(span > 0)) return {low};
  const double raw = span / 4;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * magnitude >= raw) {
      step = m * magnitude;
      break;
    }
  }
  std::vector<double> ticks;
  // Repeated addition gathers rounding error; the small allowance keeps a last tick that lands
  // just above `high`, and the next line turns a near-zero remainder into a plain 0 for the label.
  for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step) {
    ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
  }
  return ticks;
}

}  // namespace

std::string SiText(double value, std::string_view unit) {
  static constexpr std::array<std::pair<double, const char*>, 9> kPrefixes = {{{1e9, "G"},
                                                                               {1e6, "M"},
                                                                               {1e3, "k"},
                                                                               {1.0, ""},
                                                                               {1e-3, "m"},
                                                                               {1e-6, "µ"},
                                                                               {1e-9, "n"},
                                                                               {1e-12, "p"},
                                                                               {1e-15, "f"}}};
  const std::string u(unit);
  // Positive infinity shows as the infinity sign; negative infinity and NaN both show as a dash.
  if (!std::isfinite(value)) return std::string(value > 0 ? "∞" : "—") + (u.empty() ? "" : " " + u);
  // Zero fits no prefix, and bare numbers, angles, temperatures and decibels are written without
  // one.
  if (value == 0.0 || u.empty() || u == "°" || u == "°C" || u == "dB") {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return u.empty() ? text : std::string(text) + " " + u;
  }
  // Scales must stay in falling order, since the first that fits is taken. The factor 0.99995
  // allows for rounding to four digits: 999.96 Hz passes the 999.95 limit of "k" and prints as "1
  // kHz", not "1000 Hz". The last scale takes whatever is smaller still.
  for (const auto& [scale, prefix] : kPrefixes) {
    if (std::abs(value) >= scale * 0.99995 || scale == 1e-15) {
      char text[32];
      std::snprintf(text, sizeof text, "%.4g", value / scale);
      return std::string(text) + " " + prefix + u;
    }
  }
  return {};
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The five characters are ASCII, so going byte by byte leaves multi-byte UTF-8 characters such
    // as "Ω" whole.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ReserveChartSvg(const std::vector<ReserveBar>& bars) {
  constexpr double kLeft = 80, kWidth = 300, kRow = 22;
  // The scale reaches at least 2, so the 1.0 line falls inside the chart even when all reserves
  // are small. Infinite values are left out here, as they would stretch the scale without end.
  double top = 2.0;
  for (const ReserveBar& bar : bars) {
    if (std::isfinite(bar.value)) top = std::max(top, bar.value * 1.1);
  }
  const int height = static_cast<int>(kRow * static_cast<double>(bars.size()) + 34);
  // Clamping draws an infinite reserve as a full-width bar and a negative one with zero width; the
  // label beside the bar still gives the real value.
  const auto x_of = [&](double v) { return kLeft + kWidth * std::clamp(v, 0.0, top) / top; };
  std::string svg = Open(static_cast<int>(kLeft + kWidth + 60), height, "reserves");
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double y = 6 + kRow * static_cast<double>(i);
    // Written as a negation so that NaN, which fails every comparison, counts as short.
    const bool short_of = !(bars[i].value >= 1.0);
    svg += Text(kLeft - 6, y + 13, bars[i].symbol, "end");
    svg += "<rect x=\"" + N(kLeft) + "\" y=\"" + N(y) + "\" width=\"" +
           N(x_of(bars[i].value) - kLeft) + "\" height=\"16\" class=\"" +
           (short_of ? "bar-low" : "bar") + "\"/>";
    svg += Text(x_of(bars[i].value) + 4, y + 13, SiText(bars[i].value, ""));
  }
  const double axis = 6 + kRow * static_cast<double>(bars.size());
  svg += Line(kLeft, axis, kLeft + kWidth, axis);
  for (const double t : Ticks(0, top)) {
    svg += Line(x_of(t), axis, x_of(t), axis + 4);
    svg += Text(x_of(t), axis + 16, SiText(t, ""), "middle", "small");
  }
  svg += Line(x_of(1.0), 2, x_of(1.0), axis, "limit");
  svg += Text(x_of(1.0) + 3, axis - 2, "1.0", "start", "small limit-text");
  return svg + "</svg>";
}

std::string SweepChartSvg(const SweepCurve& curve) {
  constexpr double kLeft = 52, kTop = 20, kWidth = 170, kHeight = 100;
  double low = INFINITY, high = -INFINITY;
  for (const auto& y : curve.y) {
    if (y && std::isfinite(*y)) low = std::min(low, *y), high = std::max(high, *y);
  }
  // With no finite result `low` is still above `high`, and a range of 0 to 1 lets the axes be
  // drawn without a curve.
  if (!(low <= high)) low = 0, high = 1;
  // A flat curve gets half a unit on both sides, since py divides by the range; a constant 3 is
  // drawn in the middle of 2.5 to 3.5.
  if (high - low < 1e-12 * std::max(1.0, std::abs(high))) low -= 0.5, high += 0.5;
  // The curve needs at least one x, a y for every x, and different first and last x values,
  // because px divides by their difference.
  const double x0 = curve.x.front(), x1 = curve.x.back();
  const auto px = [&](double x) { return kLeft + kWidth * (x - x0) / (x1 - x0); };
  // SVG's y grows downwards, so `high` maps to the top edge and `low` to the bottom one.
  const auto py = [&](double y) { return kTop + kHeight * (high - y) / (high - low); };
  const std::string unit(kit::UnitName(curve.input_unit));
  // SiText adds no prefix to "°", so the unit name is exchanged for the sign first.
  const std::string unit_text = unit == "degrees" ? "°" : unit;
  std::string svg = Open(240, 150, curve.quantity + " over " + curve.input);
  svg += Text(kLeft, 12, curve.quantity + " (" + curve.meaning + ") over " + curve.input, "start",
              "small");
  svg += Line(kLeft, kTop + kHeight, kLeft + kWidth, kTop + kHeight) +
         Line(kLeft, kTop, kLeft, kTop + kHeight);
  for (const double t : Ticks(low, high)) {
    svg += Line(kLeft - 3, py(t), kLeft, py(t)) +
           Text(kLeft - 5, py(t) + 3, SiText(t, ""), "end", "small");
  }
  for (const double t : Ticks(x0, x1)) {
    svg += Line(px(t), kTop + kHeight, px(t), kTop + kHeight + 3);
    svg += Text(px(t), kTop + kHeight + 13, SiText(t, unit_text), "middle", "small");
  }
  std::string points;
  // The loop goes one step past the last point, where `have` is false, so the final stretch is
  // written by the same branch that ends a stretch at a gap.
  for (std::size_t i = 0; i <= curve.x.size(); ++i) {
    const bool have = i < curve.x.size() && curve.y[i] && std::isfinite(*curve.y[i]);
    if (have) points += N(px(curve.x[i])) + "," + N(py(*curve.y[i])) + " ";
    if (!have && !points.empty()) {
      svg += "<polyline points=\"" + points + "\" class=\"curve\"/>";
      points.clear();
    }
  }
  svg += Line(px(curve.at), kTop, px(curve.at), kTop + kHeight, "marker");
  return svg + "</svg>";
}

namespace {

// An element drawn between (x, y) and (x + 40, y) (series) or (x, y) and (x, y + 40) (shunt).
std::string Element(const Component& c, double x, double y) {
  // Both placements use one horizontal drawing 40 units long. The rotation is applied before the
  // translation, so for a shunt element the far end (40, 0) lands at (x, y + 40).
  const bool shunt = c.placement == Placement::kShunt;
  std::string svg =
      "<g transform=\"translate(" + N(x) + "," + N(y) + ")" + (shunt ? " rotate(90)" : "") + "\">";
  // The coil's lead of 6, four arcs of 8 and lead of 2 add up to 40; the capacitor's plates stand
  // at 17 and 23 with leads out to 0 and 40. Other lengths would leave gaps to the wires.
  if (c.kind == ElementKind::kInductor) {
    svg +=
        "<path d=\"M0,0 h6 a4,4 0 0 1 8,0 a4,4 0 0 1 8,0 a4,4 0 0 1 8,0 a4,4 0 0 1 8,0 "
        "h2\" class=\"wire\"/>";
  } else {
    svg += Line(0, 0, 17, 0, "wire") + Line(17, -8, 17, 8, "wire") + Line(23, -8, 23, 8, "wire") +
           Line(23, 0, 40, 0, "wire");
  }
  svg += "</g>";
  // The label is placed outside the rotated group, so it stays upright for shunt elements.
  const std::string label = SiText(c.value, c.kind == ElementKind::kInductor ? "H" : "F");
  svg += shunt ? Text(x + 10, y + 24, label, "start", "small")
               : Text(x + 20, y - 10, label, "middle", "small");
  return svg;
}

}  // namespace

std::string SchematicSvg(const std::vector<Component>& components, double r0,
                         std::string_view transistor_end) {
  // Rail and ground are 60 apart, which a shunt element fills with a wire of 10, its own 40 and
  // another wire of 10. A series element fills its 60-wide cell in the same way.
  constexpr double kRail = 30, kGround = 90;
  // Two elements give a width of 350: the cells run from x = 70 to 190, the right terminal stands
  // at 200, and the rest is room for its text.
  const double width = 120 + 60.0 * static_cast<double>(components.size()) + 110;
  std::string svg = Open(static_cast<int>(width), 110, "schematic");
  svg += Text(4, kRail + 4, "R0 = " + SiText(r0, "Ω"), "start", "small");
  double x = 70;
  svg += "<circle cx=\"" + N(x) + "\" cy=\"" + N(kRail) + "\" r=\"3\" class=\"wire\"/>";
  svg += Line(x, kGround, width - 110, kGround, "wire");
  for (const Component& c : components) {
    if (c.placement == Placement::kSeries) {
      svg += Line(x, kRail, x + 10, kRail, "wire") + Element(c, x + 10, kRail) +
             Line(x + 50, kRail, x + 60, kRail, "wire");
    } else {
      svg += Line(x, kRail, x + 60, kRail, "wire") +
             Line(x + 30, kRail, x + 30, kRail + 10, "wire") + Element(c, x + 30, kRail + 10) +
             Line(x + 30, kRail + 50, x + 30, kGround, "wire");
    }
    x += 60;
  }
  svg += Line(x, kRail, x + 10, kRail, "wire");
  svg += "<circle cx=\"" + N(x + 10) + "\" cy=\"" + N(kRail) + "\" r=\"3\" class=\"wire\"/>";
  svg += Text(x + 16, kRail + 4, transistor_end, "start", "small");
  svg += Text(x + 16, kGround + 4, "ground", "start", "small");
  return svg + "</svg>";
}

}  // namespace rfstage
