/*
 * Turns the rows of a sweep into the points of a plot. CheckPlot weighs the options against the
 * columns and axes; PlotFeed::Start works out the roles of the inputs again with the same RolesOf,
 * notes the column numbers to read and opens the plot. Add then takes one row at a time through
 * those numbers. The feed keeps a pointer to the column list, so the list must outlive it, and Add
 * needs a Start that succeeded, for it uses the plot without a test.
 */
#include "rfstage/plot_feed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

#include "rfstage/number_text.h"
#include "rfstage/plot_layout.h"
#include "rfstage/plot_output.h"
#include "rfstage/suggest.h"
#include "rfstage/sweep_run.h"
#include "rfstage/terminal_size.h"

namespace rfstage {

namespace {

// A negative column gives false. The test comes before the index, since -1 cast to std::size_t
// would reach far past the end.
bool IsNumber(const std::vector<Column>& columns, int column) {
  return column >= 0 && columns[static_cast<std::size_t>(column)].kind == ColumnKind::kNumber;
}

std::optional<float> NumberIn(const Cell& cell) {
  if (const float* x = std::get_if<float>(&cell)) return *x;
  if (const std::int64_t* n = std::get_if<std::int64_t>(&cell)) return static_cast<float>(*n);
  return {};
}

// Integers are written out so that numeric codes count as text in MarksOf; a float gives an empty
// string.
std::string TextIn(const Cell& cell) {
  if (const std::string* text = std::get_if<std::string>(&cell)) return *text;
  if (const std::int64_t* n = std::get_if<std::int64_t>(&cell)) return std::to_string(*n);
  return {};
}

// A plot on a logarithmic scale draws only positive values: a range of negative ends is
// refused before anything is computed.
Status LogarithmicPlotProblem(const AxisShape& axis) {
  if (!axis.logarithmic || axis.first > 0.0f) return Status::Ok();
  return Status::Usage(axis.option +
                       ": a plot on a logarithmic scale needs a range of positive ends; give "
                       "a:b:n for a linear one");
}

// The problem of a map's options, ok when there is none.
Status MapProblem(const PlotOptions& options, const PlotRoles& roles) {
  if (!options.map) return Status::Ok();
  if (options.quantities.size() != 1) {
    return Status::Usage("--map: maps one quantity; give one to --plot");
  }
  if (roles.slower < 0) {
    return Status::Usage("--map: needs two inputs that vary, one along x and one along y");
  }
  if (roles.transistor >= 0) return Status::Usage("--map: maps one transistor; choose one");
  return Status::Ok();
}

// The varying number inputs, and the transistors when several.
Status VaryingOf(const std::vector<AxisShape>& axes, std::vector<int>* numbers, PlotRoles* roles) {
  // Places are stored in axis order, which RolesOf relies on: axes of sizes 1, 5 and 20 give {1,
  // 2}, so place 2 becomes x and place 1 the slower input. Several transistors do not count
  // towards the limit of two.
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (axes[i].size <= 1) continue;
    if (axes[i].option == "--transistor") {
      roles->transistor = static_cast<int>(i);
    } else {
      numbers->push_back(static_cast<int>(i));
    }
  }
  if (numbers->empty()) {
    return Status::Usage(roles->transistor >= 0
                             ? "--plot: only the transistor varies; give a range or a list for "
                               "one input"
                             : "--plot: no input varies; give a range or a list for one input");
  }
  if (numbers->size() > 2) {
    return Status::Usage(
        "--plot: more than two inputs vary; a plot sweeps one input (a curve for each value of a "
        "second one)");
  }
  return Status::Ok();
}

// The label of a value of the slower input, with the cut of a warning's number ("RST=...").
std::string Kind(const std::string& prefix, const std::string& text) {
  // "hot, by 12" with the prefix "warning: " gives "warning: hot"; without a comma, find gives
  // npos and the whole text stays.
  return prefix + text.substr(0, text.find(','));
}

}  // namespace

Status RolesOf(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
               const PlotOptions& options, PlotRoles* roles) {
  std::vector<int> numbers;
  if (Status varying = VaryingOf(axes, &numbers, roles); !varying.ok()) return varying;
  // The roles are written but not reset, so the caller passes a fresh PlotRoles. With a single
  // number front and back are the same input, hence the size test that follows.
  roles->x = numbers.back();
  if (numbers.size() == 2) roles->slower = numbers.front();
  for (const int role : {roles->x, roles->slower}) {
    if (role < 0) continue;
    const AxisShape& axis = axes[static_cast<std::size_t>(role)];
    if (!IsNumber(columns, axis.column)) {
      return Status::Usage("--plot: the input that varies (" + axis.option +
                           ") is not a number to plot over");
    }
  }
  // Must stay ahead of the last logarithmic test: it makes sure that a map has a slower input, so
  // the index there is not -1.
  if (Status map = MapProblem(options, *roles); !map.ok()) return map;
  if (Status log = LogarithmicPlotProblem(axes[static_cast<std::size_t>(roles->x)]); !log.ok()) {
    return log;
  }
  // In a family of curves the slower input only tells the curves apart, so its ends may be zero or
  // negative.
  if (options.map) return LogarithmicPlotProblem(axes[static_cast<std::size_t>(roles->slower)]);
  return Status::Ok();
}

Status CheckPlot(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                 const PlotOptions& options) {
  for (const std::string& name : options.quantities) {
    const int column = FindColumn(columns, name);
    if (column < 0) {
      return Status::Usage("--plot: no quantity \"" + name + "\" in the rows of this command" +
                           Suggestion(columns, name));
    }
    if (!IsNumber(columns, column))
      return Status::Usage("--plot: \"" + name + "\" is not a number");
  }
  if (!options.output.empty() && options.quantities.empty()) {
    return Status::Usage("--output: names the file of a plot; give --plot too");
  }
  if (options.map && options.quantities.empty()) {
    return Status::Usage("--map: draws the quantity of --plot; give --plot too");
  }
  // Without a plot nothing is asked of the inputs: RolesOf would refuse a command in which no
  // input varies.
  if (options.quantities.empty()) return Status::Ok();
  if (const std::string problem = PlotFileNameProblem(options.output); !problem.empty()) {
    return Status::Usage(problem);
  }
  if (!TerminalFor(options.output)) {
    return Status::Usage("--output: a plot file must end in .svg, .png or .pdf, not \"" +
                         options.output + "\"");
  }
  PlotRoles roles;
  return RolesOf(columns, axes, options, &roles);
}

RowMarks MarksOf(const std::vector<Column>& columns, const Row& row) {
  RowMarks marks;
  // The columns are taken in their order, so the number is joined to a check only when its column
  // comes first: 5 and "gain" give "check 5: gain".
  std::string check_number;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& name = columns[i].name;
    const std::string text = TextIn(row[i]);
    if (text.empty()) continue;
    if (name == "check_number") {
      check_number = text + ": ";
    } else if (name == "check") {
      marks.kinds.push_back("check " + check_number + text);
    } else if (name == "stop") {
      marks.kinds.push_back("stop: " + text);
    } else if (name == "error") {
      marks.kinds.push_back("fault " + text);
    } else if (name == "fault" && FindColumn(columns, "error") >= 0 &&
               TextIn(row[static_cast<std::size_t>(FindColumn(columns, "error"))]).empty()) {
      // The fault text counts only while the error column is there and empty in this row; with an
      // error number the row already has its "fault" mark.
      marks.kinds.push_back(Kind("refused: ", text));
    } else if (name == "warnings") {
      // "a; b" is cut at 1, the next start is 3, and then 6 is past the size of 4 and ends the
      // loop.
      for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find("; ", at);
        if (end == std::string::npos) end = text.size();
        marks.kinds.push_back(Kind("warning: ", text.substr(at, end - at)));
        at = end + 2;
      }
      // Skips the gap below: a row with warnings alone still has its values drawn.
      continue;
    } else {
      continue;
    }
    marks.gap = true;
  }
  return marks;
}

std::string ValueText(const Column& column, float value) {
  // ScaleFor works on magnitudes and gives no prefix to a negative number, so the sign is taken
  // off here and comes back with the division: -0.005 V is shown in millivolts.
  const SiScale scale = ScaleFor(column.unit, std::fabs(value));
  const std::string unit = UnitText(column.unit, scale);
  return SymbolOf(column.name, column.unit) + " = " +
         SingleText(static_cast<float>(value / scale.factor)) + (unit.empty() ? "" : " " + unit);
}

namespace {

// A column as a quantity of the plot.
PlotQuantity QuantityOf(const Column& column) { return {column.name, column.meaning, column.unit}; }

}  // namespace

Status PlotFeed::Start(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                       const PlotOptions& options) {
  PlotRoles roles;
  if (Status fits = RolesOf(columns, axes, options, &roles); !fits.ok()) return fits;
  // Set before AxesOf, which reads the columns through this pointer.
  columns_ = &columns;
  program_ = options.program;
  map_ = options.map;
  PlotRequest request = AxesOf(axes, roles);
  request.map = options.map;
  // One transistor chosen: its name is in the title. Else the rows' names (the transistors
  // chosen, or the records a catalogue search lists) name the curves.
  one_transistor_ = std::any_of(axes.begin(), axes.end(), [](const AxisShape& axis) {
    return axis.option == "--transistor" && axis.size == 1;
  });
  name_column_ = FindColumn(columns, "name");
  for (const AxisShape& axis : axes) {
    if (axis.size == 1 && IsNumber(columns, axis.column)) fixed_.push_back(axis.column);
  }
  for (const std::string& name : options.quantities) {
    // CheckPlot has already found these names, so the number is used as an index without a test.
    // The order is the same in curves_ and request.curves, so place i means one quantity in both.
    const int column = FindColumn(columns, name);
    curves_.push_back(column);
    request.curves.push_back(QuantityOf(columns[static_cast<std::size_t>(column)]));
  }
  request.output = options.output;
  const TerminalSize size = StdoutTerminalSize();
  request.text_columns = size.columns;
  request.text_rows = size.rows - 1;  // the line of the prompt after it
  point_.values.resize(curves_.size());
  std::string error;
  plot_ = Plot::Start(request, &error);
  if (!plot_) return Status::FileError(error);
  return Status::Ok();
}

// Besides filling the request, this sets the columns that Add reads x and y from.
PlotRequest PlotFeed::AxesOf(const std::vector<AxisShape>& axes, const PlotRoles& roles) {
  const std::vector<Column>& columns = *columns_;
  const AxisShape& x = axes[static_cast<std::size_t>(roles.x)];
  x_column_ = x.column;
  PlotRequest request;
  request.x = QuantityOf(columns[static_cast<std::size_t>(x.column)]);
  request.x_logarithmic = x.logarithmic;
  if (roles.slower >= 0) {
    const AxisShape& y = axes[static_cast<std::size_t>(roles.slower)];
    slower_column_ = y.column;
    request.y = QuantityOf(columns[static_cast<std::size_t>(y.column)]);
    request.y_logarithmic = y.logarithmic;
  }
  return request;
}

// For the name "A1" and a slower input of 400 MHz the result is like "A1, F = 400 MHz"; it is
// empty when neither part applies.
std::string PlotFeed::SeriesOf(const Row& row) const {
  std::string series;
  if (!one_transistor_ && name_column_ >= 0) {
    series = TextIn(row[static_cast<std::size_t>(name_column_)]);
  }
  if (slower_column_ >= 0 && !map_) {
    const auto value = NumberIn(row[static_cast<std::size_t>(slower_column_)]);
    if (value) {
      const Column& column = (*columns_)[static_cast<std::size_t>(slower_column_)];
      series += (series.empty() ? "" : ", ") + ValueText(column, *value);
    }
  }
  return series;
}

std::string PlotFeed::TitleOf(const Row& row) const {
  std::string title = "rfstage " + program_;
  std::string held;
  // The opposite of the condition in SeriesOf: a transistor's name goes into the title or into the
  // curves, not both.
  if (one_transistor_ && name_column_ >= 0)
    held = TextIn(row[static_cast<std::size_t>(name_column_)]);
  for (const int column : fixed_) {
    const auto value = NumberIn(row[static_cast<std::size_t>(column)]);
    if (!value) continue;
    held += (held.empty() ? "" : ", ") +
            ValueText((*columns_)[static_cast<std::size_t>(column)], *value);
  }
  return held.empty() ? title : title + ": " + held;
}

void PlotFeed::Add(const Row& row) {
  const auto x = NumberIn(row[static_cast<std::size_t>(x_column_)]);
  // Comes before the title, so a row without a number for x adds neither point nor marks and
  // leaves the title to a later row.
  if (!x) return;
  if (!titled_) {
    plot_->set_title(TitleOf(row));
    titled_ = true;
  }
  point_.x = *x;
  point_.y = 0.0f;
  if (slower_column_ >= 0) {
    point_.y = NumberIn(row[static_cast<std::size_t>(slower_column_)]).value_or(0.0f);
  }
  point_.series = SeriesOf(row);
  for (std::size_t i = 0; i < curves_.size(); ++i) {
    point_.values[i] = NumberIn(row[static_cast<std::size_t>(curves_[i])]);
  }
  // point_ is reused from row to row; its fields are overwritten in this method, so no mark or
  // value of the previous row stays.
  RowMarks marks = MarksOf(*columns_, row);
  point_.gap = marks.gap;
  point_.marks = std::move(marks.kinds);
  plot_->Add(point_);
}

}  // namespace rfstage
