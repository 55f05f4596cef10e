// Running a sweep: every point of the grid of inputs through a program's calculation, the
// rows out through a writer (or sorted first), a plot, a progress bar.
#ifndef RFSTAGE_SWEEP_RUN_H_
#define RFSTAGE_SWEEP_RUN_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "rfstage/row.h"
#include "rfstage/writers.h"

namespace rfstage {

/// The exit statuses of rfstage.
enum class Status : int {
  kOk = 0,         ///< every point was computed and written (faults are data)
  kFileError = 1,  ///< a file that cannot be read or written, or gnuplot that cannot run
  kUsage = 2,      ///< an unknown option or quantity, a malformed value: no rows written
};

/// One input of a sweep.
struct Axis {
  std::string option;        ///< the option that gives it ("--freq")
  int column = -1;           ///< the column that shows its value, -1 for none
  std::size_t size = 1;      ///< number of values
  bool logarithmic = false;  ///< whether its values were spaced logarithmically
  float first = 0.0f;        ///< its first value (a logarithmic range is all of its sign)
};

/// Takes the rows of a point.
class RowSink {
 public:
  virtual ~RowSink() = default;
  /// Takes one row.
  virtual void Take(const Row& row) = 0;
};

/// A program's sweep: its columns, its inputs and the rows of each point. A point is
/// computed in two parts: Compute calls the program's core (one thread at a time) and keeps
/// what it gave in a result of ResultSize() bytes, which may be copied as bytes; Render turns
/// a result into rows and may run on any thread, several at once.
class PointSource {
 public:
  virtual ~PointSource() = default;
  /// The columns of every row.
  virtual const std::vector<Column>& columns() const = 0;
  /// The inputs, in the order of the grid (the last varies fastest).
  virtual const std::vector<Axis>& axes() const = 0;
  /// The size of a result in bytes.
  virtual std::size_t ResultSize() const = 0;
  /// Computes the point with value index[i] of input i into `result` (ResultSize() bytes,
  /// aligned for any type).
  virtual void Compute(const std::vector<std::size_t>& index, void* result) = 0;
  /// Hands the rows of a computed point to `sink` (none, one, or several for a search).
  virtual void Render(const void* result, RowSink& sink) const = 0;
};

/// Computes and renders one point in the calling thread.
void EmitPoint(PointSource& source, const std::vector<std::size_t>& index, RowSink& sink);

/// What becomes of the rows.
struct OutputOptions {
  Format format = Format::kCsv;   ///< how the rows are written
  bool write_rows = true;         ///< false: only the plot
  std::string sort;               ///< quantity to order by ("-KP" rising); empty: as computed
  std::vector<std::string> plot;  ///< quantities to plot; empty: no plot
  std::string output;             ///< the plot's file; empty: the terminal
  bool progress = false;          ///< whether a progress bar may be drawn on stderr
};

/// The reason the options do not fit the sweep (an unknown quantity, a plot over more than
/// one varying input ...), as "--sort: ..."; empty when they fit.
std::string CheckOutput(const PointSource& source, const OutputOptions& options);

/// Runs every point and writes the rows to `out`; CheckOutput must have passed. Returns the
/// exit status; an error line goes to stderr. Stops at the first write that fails; on a stop
/// signal ends the output at a row's end, flushes it and dies by the signal (StopRequest).
Status RunSweep(PointSource& source, const OutputOptions& options, std::FILE* out);

}  // namespace rfstage

#endif  // RFSTAGE_SWEEP_RUN_H_
