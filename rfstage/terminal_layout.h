// What the rows look like where a reader sees them: the columns named by --columns, the
// report of a single row on a terminal, and on a terminal a table of the key columns that
// fit its width, with a note on stderr saying how to get the rest. Output into a file or a
// pipe keeps every column unless --columns chooses.
#ifndef RFSTAGE_TERMINAL_LAYOUT_H_
#define RFSTAGE_TERMINAL_LAYOUT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "rfstage/program.h"
#include "rfstage/row.h"
#include "rfstage/status.h"
#include "rfstage/sweep.h"
#include "rfstage/sweep_run.h"

namespace rfstage {

/// What the command line says about the layout.
struct LayoutAsked {
  std::vector<std::string> columns;  ///< --columns, as given (empty: not given)
  bool format_given = false;         ///< whether --format was given
  bool terminal = false;             ///< whether stdout is a terminal
  bool one_row = false;              ///< whether the sweep gives a single row
};

/// Whether `sweep` gives a single row: one point, whose rows are counted by computing it (a
/// fresh run, as the sweep computes it again).
template <Program P>
bool OneRow(const Sweep<P>& sweep) {
  if (Grid(SizesOf(sweep.shapes())).size() != 1) return false;
  Point<P> point;
  sweep.Compute(std::vector<std::size_t>(sweep.shapes().size(), 0), &point);
  PointRows rows;
  sweep.Render(point, rows);
  return rows.rows.size() == 1;
}

/// The key columns of `columns` that fit a table `width` characters wide, in the rows'
/// order: the transistor's name, the inputs that vary, then the results that matter most.
std::vector<int> KeyColumns(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                            std::size_t width);

/// Sets the format and the chosen columns of `options` as asked for the sweep of `axes`; the
/// note for stderr in `*note` when a table leaves columns out. A usage error of --columns.
Status LayOut(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
              const LayoutAsked& asked, OutputOptions* options, std::string* note);

/// Writes a note of LayOut on stderr ("rfstage: TEXT"); nothing when it is empty.
void SayNote(const std::string& note);

}  // namespace rfstage

#endif  // RFSTAGE_TERMINAL_LAYOUT_H_
