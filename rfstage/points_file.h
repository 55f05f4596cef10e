// The points of --points FILE: one point a line, the inputs named by a header.
//
// A file is CSV (a header line of input names, then a line of numbers per point; commas
// between fields, blanks around a field ignored, CRLF or LF line ends) or JSON lines (an
// object a line, its keys the names of the inputs, its values numbers; the first line's keys
// are the header, every later line has the same keys). Blank lines are skipped. A name is an
// input's symbol ("F"), its header ("F_Hz"), an alias ("freq") or its option ("--freq"),
// letters compared without case. Every number is a plain decimal read once into a single,
// as an option's number is (number_text.h).
#ifndef RFSTAGE_POINTS_FILE_H_
#define RFSTAGE_POINTS_FILE_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rfstage/status.h"

namespace rfstage {

/// An input a points file may give, and the names it answers to.
struct PointInput {
  std::string option;              ///< its option ("--freq"), which messages name
  std::vector<std::string> names;  ///< every name a header may give it by
};

/// The points of a file: the inputs its columns give, and the values point by point.
struct PointsTable {
  std::vector<std::size_t> inputs;  ///< for each column, the input it gives (its place)
  std::vector<float> values;        ///< the values, a point's columns after each other
  /// The number of points.
  std::size_t points() const { return inputs.empty() ? 0 : values.size() / inputs.size(); }
  /// The value of column `column` at point `point`.
  float at(std::size_t point, std::size_t column) const {
    return values[point * inputs.size() + column];
  }
};

/// The largest points file read, in bytes.
inline constexpr std::size_t kLongestPointsFile = std::size_t{1} << 30;

/// Reads the points of `text`, the contents of the file `name` (for messages), whose
/// columns name some of `inputs`. A name that is none of them, an input given twice, a line
/// of the wrong length, a value that is not a number are usage errors naming the line and the
/// column ("--points: p.csv:3: column 2 (F): \"4x\" is not a number").
Status ReadPointsText(std::string_view text, const std::string& name,
                      std::span<const PointInput> inputs, PointsTable* table);

/// Reads the points of the file at `path` ("-" for the standard input) as ReadPointsText;
/// a file that cannot be read is a file error.
Status ReadPoints(const std::string& path, std::span<const PointInput> inputs, PointsTable* table);

}  // namespace rfstage

#endif  // RFSTAGE_POINTS_FILE_H_
