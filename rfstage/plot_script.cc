// The gnuplot script of a plot: the terminal, the data blocks, the axes and the plot commands.
// Every text in it (title, labels, legend) goes through GnuplotString.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rfstage/gnuplot_text.h"
#include "rfstage/number_text.h"
#include "rfstage/plot.h"

namespace rfstage {

namespace {

// A number for the script: enough digits to be the value drawn.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The characters of a UTF-8 text.
std::size_t Length(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The expression of data column `column` divided by the scale.
std::string Scaled(std::size_t column, const SiScale& scale) {
  if (scale.factor == 1.0) return "($" + std::to_string(column) + ")";
  return "($" + std::to_string(column) + "/" + Number(scale.factor) + ")";
}

std::string Value(float value) { return std::isnan(value) ? "NaN" : SingleText(value); }

// An axis of the plot: the quantities drawn on it and its range, scaled.
struct YAxis {
  PlotGroup group;
  std::string label;
  double low = 0.0;   // the bottom of the axis, where the marks are drawn
  double high = 1.0;  // the top
};

// The range of an axis: the values with room above and below, the marks' rows at the bottom,
// and 1 in it for the reserves.
void FitRange(std::size_t kinds, YAxis* axis) {
  ValueRange range = axis->group.range;
  if (axis->group.reserve) range.Take(1.0);
  double low = range.empty() ? 0.0 : range.low / axis->group.scale.factor;
  double high = range.empty() ? 1.0 : range.high / axis->group.scale.factor;
  if (high - low <= std::fabs(high) * 1e-6) {
    const double half = high == 0.0 ? 1.0 : std::fabs(high) * 0.1;
    low -= half;
    high += half;
  }
  const double span = high - low;
  axis->low = low - span * (0.06 + 0.04 * static_cast<double>(kinds));
  axis->high = high + span * 0.06;
}

std::vector<YAxis> AxesOf(const PlotRequest& request, const PlotData& data) {
  std::vector<YAxis> axes;
  for (PlotGroup& group : GroupQuantities(request.curves, data.ranges())) {
    std::vector<const PlotQuantity*> members;
    for (const std::size_t i : group.members) members.push_back(&request.curves[i]);
    YAxis axis{group, AxisLabel(members, group.scale)};
    FitRange(data.kinds().size(), &axis);
    axes.push_back(std::move(axis));
  }
  return axes;
}

// The data: a block per series ($s0, $s1 ...: x and the values) and a block per kind of mark
// ($k0 ...: the x of each point that has it).
std::string DataBlocks(const PlotData& data) {
  std::string script;
  for (std::size_t s = 0; s < data.series().size(); ++s) {
    script += "$s" + std::to_string(s) + " << EOD\n";
    for (const PlotData::Stored& point : data.points()) {
      if (point.series != s) continue;
      script += SingleText(point.x);
      for (const float value : point.values) script += " " + Value(value);
      script += "\n";
    }
    script += "EOD\n";
  }
  for (std::size_t k = 0; k < data.kinds().size(); ++k) {
    script += "$k" + std::to_string(k) + " << EOD\n";
    for (const PlotData::Stored& point : data.points()) {
      if (std::find(point.kinds.begin(), point.kinds.end(), k) == point.kinds.end()) continue;
      script += SingleText(point.x) + " " + SingleText(point.y) + "\n";
    }
    script += "EOD\n";
  }
  return script;
}

// The x axis's label, with its prefix.
std::string XLabel(const PlotRequest& request, const SiScale& scale) {
  return "set xlabel " + GnuplotString(AxisLabel({&request.x}, scale)) + "\n";
}

// The x axis's scale: a logarithmic one with its decades and minor ticks between them, and
// labelled ticks at 2 and 5 of each decade when it spans less than two decades.
std::string XScale(const PlotRequest& request, const ValueRange& range, const SiScale& scale) {
  if (!request.x_logarithmic) return "set mxtics\n";
  std::string script = "set logscale x 10\nset mxtics 10\n";
  if (range.empty() || range.low <= 0.0 || range.high / range.low >= 100.0) return script;
  std::string ticks;
  for (int decade = static_cast<int>(std::floor(std::log10(range.low)));
       decade <= static_cast<int>(std::ceil(std::log10(range.high))); ++decade) {
    for (const double step : {2.0, 5.0}) {
      const double tick = step * std::pow(10.0, decade);
      if (tick < range.low || tick > range.high) continue;
      ticks += (ticks.empty() ? "" : ", ") + Number(tick / scale.factor);
    }
  }
  return ticks.empty() ? script : script + "set xtics add (" + ticks + ")\n";
}

// The prefix of x: by the largest value, on a logarithmic axis by the smallest (100 to
// 1000 MHz rather than 0.1 to 1 GHz).
SiScale XScaleOf(const PlotRequest& request, const ValueRange& range) {
  if (request.x_logarithmic && !range.empty() && range.low > 0.0) {
    return ScaleFor(request.x.unit, range.low);
  }
  return ScaleFor(request.x.unit, range.Largest());
}

// The name of a kind of mark as the legend has room for it: at most 41 characters, a longer
// one cut with "…" (the rows have it whole).
std::string KindTitle(const std::string& kind) {
  constexpr std::size_t kRoom = 41;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < kind.size(); ++at) {
    if ((static_cast<unsigned char>(kind[at]) & 0xC0) == 0x80) continue;
    if (++characters == kRoom) return GnuplotString(kind.substr(0, at) + "…");
  }
  return GnuplotString(kind);
}

constexpr int kPointTypes[] = {7, 5, 9, 11, 13, 15};
constexpr const char* kMarkColours[] = {"dark-orange", "red",   "dark-violet", "dark-cyan",
                                        "brown",       "olive", "dark-pink",   "black"};
constexpr int kMarkTypes[] = {6, 2, 8, 4, 12, 10, 14, 3};

// The legend of the curve of quantity `q` on series `s`: the quantity's header when several
// quantities are drawn (or one series), the series' name when several series are.
std::string CurveTitle(const PlotRequest& request, const PlotData& data, const YAxis& axis,
                       std::size_t q, std::size_t s) {
  const bool many_series = data.series().size() > 1;
  std::string title;
  if (request.curves.size() > 1 || !many_series) title = request.curves[q].name;
  // Where an axis is shared, its label has the symbols, the legend the meanings.
  const std::string& meaning = request.curves[q].meaning;
  if (axis.group.members.size() > 1 && !meaning.empty()) title += " " + meaning;
  if (many_series) title += (title.empty() ? "" : ", ") + data.series()[s];
  return title;
}

// Whether quantity `q` has a value to draw on series `s`.
bool HasValues(const PlotData& data, std::size_t q, std::size_t s) {
  return std::any_of(data.points().begin(), data.points().end(), [&](const auto& point) {
    return point.series == s && !std::isnan(point.values[q]);
  });
}

// The curves of one axis ("axes x1y2" for the second), every series of every quantity.
std::vector<std::string> Curves(const PlotRequest& request, const PlotData& data,
                                const SiScale& x_scale, const YAxis& axis, const char* axes) {
  std::vector<std::string> curves;
  const bool many_series = data.series().size() > 1;
  for (const std::size_t q : axis.group.members) {
    for (std::size_t s = 0; s < data.series().size(); ++s) {
      if (!HasValues(data, q, s)) continue;  // gnuplot would warn of a curve without points
      const std::size_t colour = many_series ? s + 1 : q + 1;
      curves.push_back("$s" + std::to_string(s) + " using " + Scaled(1, x_scale) + ":" +
                       Scaled(q + 2, axis.group.scale) + " axes " + axes +
                       " with linespoints lw 1.5 pt " + std::to_string(kPointTypes[q % 6]) +
                       " ps 0.6 lc " + std::to_string(colour) + " dt " +
                       std::to_string(many_series ? q % 5 + 1 : 1) + " title " +
                       GnuplotString(CurveTitle(request, data, axis, q, s)));
    }
  }
  if (axis.group.reserve) {
    curves.push_back(std::string("1 axes ") + axes +
                     " with lines dt 2 lw 1.5 lc rgb 'black' title 'reserve = 1'");
  }
  return curves;
}

// The marks of the kinds on the bottom of `axis`, a row each; titled when `titled`.
std::vector<std::string> Marks(const PlotData& data, const SiScale& x_scale, const YAxis& axis,
                               bool titled) {
  std::vector<std::string> marks;
  const double step = (axis.high - axis.low) * 0.04;
  for (std::size_t k = 0; k < data.kinds().size(); ++k) {
    marks.push_back("$k" + std::to_string(k) + " using " + Scaled(1, x_scale) + ":(" +
                    Number(axis.low + step * (static_cast<double>(k) + 0.6)) + ") with points pt " +
                    std::to_string(kMarkTypes[k % 8]) + " ps 1.2 lc rgb '" + kMarkColours[k % 8] +
                    "' " +
                    (titled ? "title " + KindTitle(data.kinds()[k]) : std::string("notitle")));
  }
  return marks;
}

// The plot command of these elements; with none (no point had a value or a mark) an empty
// frame, so that the script stays whole.
std::string PlotCommand(const std::vector<std::string>& elements) {
  if (elements.empty()) return "plot 1/0 notitle\n";
  std::string command = "plot ";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    command += (i > 0 ? ", \\\n     " : "") + elements[i];
  }
  return command + "\n";
}

std::string YSettings(const YAxis& axis, const char* name) {
  return std::string("set ") + name + "label " + GnuplotString(axis.label) + "\nset " + name +
         "range [" + Number(axis.low) + ":" + Number(axis.high) + "]\nset m" + name + "tics\n";
}

// One panel, its first axis on y and a second one on y2.
std::string OnePanel(const PlotRequest& request, const PlotData& data, const SiScale& x_scale,
                     const std::vector<YAxis>& axes) {
  std::string script = YSettings(axes[0], "y");
  std::vector<std::string> elements = Curves(request, data, x_scale, axes[0], "x1y1");
  if (axes.size() == 2) {
    script += YSettings(axes[1], "y2") + "set y2tics\nset ytics nomirror\n";
    const std::vector<std::string> second = Curves(request, data, x_scale, axes[1], "x1y2");
    elements.insert(elements.end(), second.begin(), second.end());
  }
  const std::vector<std::string> marks = Marks(data, x_scale, axes[0], true);
  elements.insert(elements.end(), marks.begin(), marks.end());
  return script + PlotCommand(elements);
}

// A panel per axis, one above the other, their plots of one width; the title over them, the
// x label under the last, the marks' legend in the first.
std::string Panels(const PlotRequest& request, const PlotData& data, const SiScale& x_scale,
                   const std::vector<YAxis>& axes) {
  std::string script = "set multiplot layout " + std::to_string(axes.size()) + ",1";
  if (!request.title.empty()) script += " title " + GnuplotString(request.title);
  script += "\nunset title\nset key at screen 0.58, graph 1 left top vertical Left reverse\n";
  script += "set lmargin at screen 0.09\nset rmargin at screen 0.56\n";
  script += "set format x ''\nset xlabel ''\n";
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (i + 1 == axes.size()) script += "set format x '% h'\n" + XLabel(request, x_scale);
    script += YSettings(axes[i], "y");
    std::vector<std::string> elements = Curves(request, data, x_scale, axes[i], "x1y1");
    const std::vector<std::string> marks = Marks(data, x_scale, axes[i], i == 0);
    elements.insert(elements.end(), marks.begin(), marks.end());
    script += PlotCommand(elements);
  }
  return script + "unset multiplot\n";
}

// The ranges of a map's x and y, scaled, so that its two layers meet.
std::string MapRanges(const PlotData& data, const SiScale& x_scale, const SiScale& y_scale) {
  std::string script;
  const ValueRange& x = data.x_range();
  const ValueRange& y = data.y_range();
  if (!x.empty() && x.high > x.low) {
    script += "set xrange [" + Number(x.low / x_scale.factor) + ":" +
              Number(x.high / x_scale.factor) + "]\n";
  }
  if (!y.empty() && y.high > y.low) {
    script += "set yrange [" + Number(y.low / y_scale.factor) + ":" +
              Number(y.high / y_scale.factor) + "]\n";
  }
  return script;
}

// The map's points, a scan per value of y.
std::string MapBlock(const PlotData& data) {
  std::string script = "$map << EOD\n";
  for (std::size_t i = 0; i < data.points().size(); ++i) {
    const PlotData::Stored& point = data.points()[i];
    if (i > 0 && point.y != data.points()[i - 1].y) script += "\n";
    script += SingleText(point.x) + " " + SingleText(point.y) + " " + Value(point.values[0]) + "\n";
  }
  return script + "EOD\n";
}

// The colour layer of a map, from dark blue to yellow, in a frame fixed on the page so that
// the layer of contours that follows falls on it (the frame's texts drawn once).
std::string MapColours(const std::string& xyz) {
  return "unset contour\nset surface\nset view map\nset pm3d at b\n"
         "set palette defined (0 '#440154', 1 '#3b528b', 2 '#21918c', 3 '#5ec962', "
         "4 '#fde725')\n"
         "set lmargin at screen 0.1\nset rmargin at screen 0.82\n"
         "set bmargin at screen 0.24\nset tmargin at screen 0.9\n"
         "set multiplot\nsplot $map" +
         xyz +
         " with pm3d notitle\n"
         "unset title\nunset xlabel\nunset ylabel\nunset grid\nset xtics format ''\n"
         "set ytics format ''\nset key at screen 0.1, screen 0.12 left top\n";
}

// The map of the one quantity over x and y: the colours, and over them (a second layer of
// the same frame) the contours, their values and the failed points marked where they are.
std::string Map(const PlotRequest& request, const PlotData& data, const SiScale& x_scale) {
  const PlotQuantity& z = request.curves.front();
  const SiScale y_scale = ScaleFor(request.y.unit, data.y_range().Largest());
  const SiScale z_scale = ScaleFor(z.unit, data.ranges().front().Largest());
  const std::string at = Scaled(1, x_scale) + ":" + Scaled(2, y_scale);
  const std::string xyz = " using " + at + ":" + Scaled(3, z_scale);
  std::string script = MapBlock(data);
  script += "set ylabel " + GnuplotString(AxisLabel({&request.y}, y_scale)) + "\n";
  script += "set cblabel " + GnuplotString(AxisLabel({&z}, z_scale)) + "\n";
  if (request.y_logarithmic) script += "set logscale y 10\nset mytics 10\n";
  script += MapRanges(data, x_scale, y_scale);
  script += "set contour base\nunset surface\nset cntrparam levels auto 8\n";
  script += "set table $contours\nsplot $map" + xyz + " with lines notitle\nunset table\n";
  // The text terminal has no colours: there the map is its contours alone.
  const bool text = request.output.empty();
  if (!text) script += MapColours(xyz);
  std::vector<std::string> elements = {
      "$contours using 1:2 with lines lw 1.2 lc rgb 'black' title " +
          GnuplotString("contours of " + z.name),
      // A value on each contour, a few points from its start and then now and again.
      "$contours using 1:2:(int($0) % 40 == 12 ? sprintf('%.3g', $3) : '') with labels "
      "font ',9' textcolor rgb 'black' notitle"};
  for (std::size_t k = 0; k < data.kinds().size(); ++k) {
    elements.push_back("$k" + std::to_string(k) + " using " + at + " with points pt " +
                       std::to_string(kMarkTypes[k % 8]) + " ps 1.2 lc rgb '" +
                       kMarkColours[k % 8] + "' title " + KindTitle(data.kinds()[k]));
  }
  return script + PlotCommand(elements) + (text ? "" : "unset multiplot\n");
}

}  // namespace

PlotShape ShapeOf(const PlotRequest& request, const PlotData& data) {
  PlotShape shape;
  shape.entries = data.kinds().size();
  for (const std::string& kind : data.kinds())
    shape.longest = std::max(shape.longest, Length(kind));
  if (request.map) return shape;
  const std::vector<PlotGroup> groups = GroupQuantities(request.curves, data.ranges());
  shape.panels = groups.size() <= 2 ? 1 : groups.size();
  shape.entries += request.curves.size() * data.series().size();
  for (const PlotGroup& group : groups) shape.entries += group.reserve ? 1 : 0;
  std::size_t series = 0;
  for (const std::string& name : data.series()) series = std::max(series, Length(name));
  for (const PlotQuantity& curve : request.curves) {
    shape.longest = std::max(shape.longest, Length(curve.name + curve.meaning) + series + 3);
  }
  return shape;
}

std::string ScriptHead(const PlotRequest& request, const std::string& terminal,
                       const PlotShape& shape) {
  std::string script;
  // Sizes: characters for the text terminal, pixels for SVG and PNG, inches for PDF; a
  // legend below the plot of more than three lines (up to three entries to a line, as many
  // as their length leaves room for) makes the picture taller.
  const int panels = static_cast<int>(shape.panels);
  const std::size_t per_line = shape.longest > 28 ? 1 : shape.longest > 18 ? 2 : 3;
  const int lines = static_cast<int>((shape.entries + per_line - 1) / per_line);
  const int taller = panels <= 1 ? 18 * std::max(0, lines - 3) : 0;
  const int pixels = (panels <= 1 ? 560 : 120 + 220 * panels) + taller;
  const int width = panels <= 1 ? 900 : 1200;
  if (terminal == "dumb") {
    script += "set terminal dumb size " + std::to_string(request.text_columns) + "," +
              std::to_string(request.text_rows) + "\n";
  } else if (terminal == "pdfcairo") {
    script += "set terminal pdfcairo size " + Number(width / 100.0) + "in," +
              Number(pixels / 100.0) + "in noenhanced\n";
  } else {
    script += "set terminal " + terminal + " size " + std::to_string(width) + "," +
              std::to_string(pixels) + " noenhanced\n";
  }
  script += "set encoding utf8\n";
  script += "set datafile missing '?'\n";
  script += "set key noenhanced outside below Left reverse height 1\n";
  // A text terminal draws the grid's lines as dots among the curves: it has none.
  if (terminal != "dumb") script += "set grid xtics ytics mxtics mytics lw 0.5, lw 0.2\n";
  if (!request.title.empty()) script += "set title " + GnuplotString(request.title) + "\n";
  return script;
}

std::string ScriptTail(const PlotRequest& request, const PlotData& data) {
  std::string script = DataBlocks(data);
  const SiScale x_scale = XScaleOf(request, data.x_range());
  script += XScale(request, data.x_range(), x_scale);
  if (request.map) return script + XLabel(request, x_scale) + Map(request, data, x_scale);
  const std::vector<YAxis> axes = AxesOf(request, data);
  if (axes.empty()) return script;
  if (axes.size() <= 2) {
    return script + XLabel(request, x_scale) + OnePanel(request, data, x_scale, axes);
  }
  return script + Panels(request, data, x_scale, axes);
}

}  // namespace rfstage
