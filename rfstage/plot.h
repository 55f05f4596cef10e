// Plots through gnuplot: a process started with a generated script on its stdin, the data
// of the rows in inline data blocks, the plot commands at the end.
#ifndef RFSTAGE_PLOT_H_
#define RFSTAGE_PLOT_H_

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rfstage/plot_layout.h"
#include "rfstage/plot_output.h"

namespace rfstage {

/// What to draw and where.
struct PlotRequest {
  std::string title{};               ///< the plot's title; empty for none
  PlotQuantity x{};                  ///< the swept input
  bool x_logarithmic = false;        ///< whether it was swept on a logarithmic scale
  std::vector<PlotQuantity> curves;  ///< the quantities drawn, one curve (or map) each
  bool map = false;                  ///< a heat map of the one quantity over x and y
  PlotQuantity y{};                  ///< for a map: the slower input
  bool y_logarithmic = false;        ///< for a map: whether y was swept logarithmically
  std::string output;                ///< the file (".svg", ".png", ".pdf"); empty: text terminal
  int text_columns = 80;             ///< the text terminal's width in characters
  int text_rows = 24;                ///< the text terminal's height in lines
};

/// One point of a plot.
struct PlotPoint {
  float x = 0.0f;                            ///< the swept input
  float y = 0.0f;                            ///< for a map: the slower input
  std::string series;                        ///< the curve of the family it is on ("" for one)
  std::vector<std::optional<float>> values;  ///< one per quantity; nothing where not computed
  bool gap = false;                          ///< no values to draw (a failed check, stop, fault)
  std::vector<std::string> marks;            ///< its kinds of warning, check, stop or fault
};

/// The points of a plot, kept until the plot is drawn: the axes' ranges, the scales and the
/// layout are chosen from all of them.
class PlotData {
 public:
  /// The most kinds of marks told apart; the rest are drawn as one "other" kind.
  static constexpr std::size_t kMostKinds = 8;
  /// A point as stored: series and kinds by number, values NaN where there are none.
  struct Stored {
    float x;                          ///< the swept input
    float y;                          ///< the slower input
    std::uint32_t series;             ///< its place in series()
    bool gap;                         ///< no values drawn
    std::vector<std::uint8_t> kinds;  ///< places in kinds()
    std::vector<float> values;        ///< NaN where none or a gap
  };
  /// Data for `quantities` curves.
  explicit PlotData(std::size_t quantities) : ranges_(quantities) {}
  /// Takes a point in.
  void Add(const PlotPoint& point);
  /// The points in the order they came.
  const std::vector<Stored>& points() const { return points_; }
  /// The names of the series, in the order they first came.
  const std::vector<std::string>& series() const { return series_; }
  /// The names of the kinds of marks, in the order they first came.
  const std::vector<std::string>& kinds() const { return kinds_; }
  /// The values drawn of each quantity.
  const std::vector<ValueRange>& ranges() const { return ranges_; }
  /// The values of x seen.
  const ValueRange& x_range() const { return x_range_; }
  /// The values of y seen.
  const ValueRange& y_range() const { return y_range_; }

 private:
  std::uint32_t SeriesOf(const std::string& name);
  std::uint8_t KindOf(const std::string& name);
  std::vector<Stored> points_;
  std::vector<std::string> series_;
  std::vector<std::string> kinds_;
  std::vector<ValueRange> ranges_;
  ValueRange x_range_;
  ValueRange y_range_;
};

/// The gnuplot terminal for an output file name, by its suffix: "svg", "pngcairo",
/// "pdfcairo"; "dumb" for no file; nothing for another suffix.
std::optional<std::string> TerminalFor(const std::string& output);

/// The gnuplot program to run, or why there is none.
struct GnuplotProgram {
  std::string path;     ///< the program; empty when there is none
  std::string problem;  ///< the error line's text when there is none
};

/// $RFSTAGE_GNUPLOT when it is set and not empty (the problem, when it cannot be run, names
/// it with the system's reason), else "gnuplot" looked up in $PATH.
GnuplotProgram FindGnuplot();

/// What the size of a plot depends on.
struct PlotShape {
  std::size_t panels = 1;   ///< panels one above the other
  std::size_t entries = 0;  ///< entries of the legend
  std::size_t longest = 0;  ///< characters of its longest entry
};

/// The script that comes before the data: the terminal, sized for the shape (a text terminal
/// to its columns and rows), and the settings of every plot. It names no output: gnuplot
/// writes the plot to its stdout, a file that rfstage opened.
std::string ScriptHead(const PlotRequest& request, const std::string& terminal,
                       const PlotShape& shape = {});

/// The script that comes after the head: the data, the labels, scales and ranges, and the
/// plot command (or commands, one per panel), with the marks of the warnings, checks, stops
/// and faults on the x axis.
std::string ScriptTail(const PlotRequest& request, const PlotData& data);

/// The panels and legend entries of the plot of `data`.
PlotShape ShapeOf(const PlotRequest& request, const PlotData& data);

/// A running gnuplot that takes the points of a plot; the script goes to it when the points
/// are all in.
class Plot {
 public:
  /// Makes the plot's output (a temporary file beside the plot file, or one for stdout) and
  /// starts gnuplot with its stdin a pipe from here and its stdout that file; nothing (and
  /// `error` set) when it cannot be started.
  static std::unique_ptr<Plot> Start(const PlotRequest& request, std::string* error);
  /// Ends gnuplot if Finish was not called; a plot file is then left as it was.
  ~Plot();
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;
  /// Adds a point.
  void Add(const PlotPoint& point) { data_.Add(point); }
  /// Sets the title (known from the first row).
  void set_title(std::string title) { request_.title = std::move(title); }
  /// Sends the script and the data, closes gnuplot's stdin, waits for it and puts the plot in its
  /// place (the plot file, or `out` for the terminal); false (and `error` set) when gnuplot
  /// failed or the plot could not be put there.
  bool Finish(std::FILE* out, std::string* error);

 private:
  Plot(const PlotRequest& request, std::string terminal, std::unique_ptr<PlotOutput> output,
       pid_t pid, std::FILE* in);
  PlotRequest request_;
  std::string terminal_;
  std::unique_ptr<PlotOutput> output_;
  pid_t pid_;
  std::FILE* in_;
  PlotData data_;
};

}  // namespace rfstage

#endif  // RFSTAGE_PLOT_H_
