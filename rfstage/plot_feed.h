// What a sweep hands its plot: which inputs are the x axis, the family of curves (the
// transistors, the slower input) or the map's y axis, the quantities, the title, and each
// row as a point with its marks.
#ifndef RFSTAGE_PLOT_FEED_H_
#define RFSTAGE_PLOT_FEED_H_

#include <memory>
#include <string>
#include <vector>

#include "rfstage/plot.h"
#include "rfstage/program.h"
#include "rfstage/row.h"
#include "rfstage/status.h"

namespace rfstage {

/// What is asked of a plot.
struct PlotOptions {
  std::vector<std::string> quantities;  ///< --plot
  std::string output;                   ///< --output; empty for the terminal
  bool map = false;                     ///< --map
  std::string program;                  ///< the subcommand, for the title
};

/// The parts the varying inputs play in a plot, by their places among the axes.
struct PlotRoles {
  int x = -1;           ///< the input swept along x: the last that varies, a number
  int slower = -1;      ///< another number that varies: a curve per value, or the map's y
  int transistor = -1;  ///< the transistors, when several are chosen: a curve each
};

/// The parts of the inputs, or the usage error that says why there is no plot of them.
Status RolesOf(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
               const PlotOptions& options, PlotRoles* roles);

/// Whether the plot's options fit the sweep: every quantity a number of the rows, a plot file
/// of a known kind, inputs that make a plot (RolesOf).
Status CheckPlot(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                 const PlotOptions& options);

/// The kinds of marks of a row, and whether it has values to draw.
struct RowMarks {
  bool gap = false;                ///< a failed check, a stop or a fault: no values drawn
  std::vector<std::string> kinds;  ///< "check 5: ...", "warning: ...", "fault 3"
};

/// The marks of a row by its warnings, check, stop and fault columns.
RowMarks MarksOf(const std::vector<Column>& columns, const Row& row);

/// "F = 400 MHz": a quantity and a value, with the value's SI prefix.
std::string ValueText(const Column& column, float value);

/// The plot a sweep feeds, and the columns it takes from the rows.
class PlotFeed {
 public:
  /// Starts gnuplot for the sweep's plot; CheckPlot must have passed.
  Status Start(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
               const PlotOptions& options);
  /// Whether a plot is drawn.
  explicit operator bool() const { return plot_ != nullptr; }
  /// The plot, or nothing.
  Plot* plot() const { return plot_.get(); }
  /// Adds a row's point (the first row also gives the title).
  void Add(const Row& row);

 private:
  PlotRequest AxesOf(const std::vector<AxisShape>& axes, const PlotRoles& roles);
  std::string SeriesOf(const Row& row) const;
  std::string TitleOf(const Row& row) const;
  std::unique_ptr<Plot> plot_;
  const std::vector<Column>* columns_ = nullptr;
  std::string program_;
  int x_column_ = -1;
  int slower_column_ = -1;       // the family's or the map's y column
  int name_column_ = -1;         // the transistor's name
  bool one_transistor_ = false;  // one transistor chosen: named in the title
  bool map_ = false;
  std::vector<int> curves_;  // the columns of the quantities
  std::vector<int> fixed_;   // the columns of the inputs held fixed, for the title
  bool titled_ = false;
  PlotPoint point_;
};

}  // namespace rfstage

#endif  // RFSTAGE_PLOT_FEED_H_
