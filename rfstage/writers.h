// The formats of the rows: an aligned table, CSV (RFC 4180), a JSON array, JSON lines.
//
// A Formatter turns one row into text without any state of its own, so several threads may
// format the rows of one output at once; a Writer streams rows through a formatter: the
// header goes out with the first row, each row as it is given, so the memory a writer needs
// does not depend on the number of rows.
#ifndef RFSTAGE_WRITERS_H_
#define RFSTAGE_WRITERS_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rfstage/output_stream.h"
#include "rfstage/row.h"

namespace rfstage {

/// The output formats.
enum class Format {
  kTable,  ///< aligned columns for a reader on a terminal
  kCsv,    ///< RFC 4180: one header row, CRLF line ends
  kJson,   ///< one JSON array of objects
  kJsonl,  ///< one JSON object a line
  kReport,  ///< a row as lines of quantity, value with its unit, meaning, for a reader
};

/// The format called `name` ("table", "csv", "json", "jsonl"), or nothing.
std::optional<Format> FormatNamed(std::string_view name);

/// Turns rows of one list of columns into the text of a format: Head, the rows with
/// Separator between them, Tail; or Empty for an output without rows.
class Formatter {
 public:
  virtual ~Formatter() = default;
  /// The text before the first row (a header line, "[\n").
  virtual std::string Head() const = 0;
  /// The text between two rows (",\n" in a JSON array).
  virtual std::string_view Separator() const = 0;
  /// Appends a row to `out`; safe to call from several threads.
  virtual void Append(const Row& row, std::string* out) const = 0;
  /// The text after the last row.
  virtual std::string Tail() const = 0;
  /// The whole output when there are no rows (the header line, "[]\n").
  virtual std::string Empty() const = 0;
};

struct ColumnChoice;

/// The formatter of `format` for `columns`, or for the columns of `choice` out of them.
std::unique_ptr<Formatter> MakeFormatter(Format format, const std::vector<Column>& columns,
                                         const ColumnChoice* choice = nullptr);

/// The characters a column takes in the table (without the two blanks before it).
std::size_t TableWidth(const Column& column);

/// Writes rows of one list of columns to a stream; after a failed write it writes nothing.
class Writer {
 public:
  virtual ~Writer() = default;
  /// Writes one row (the head first, before the first row).
  virtual void Write(const Row& row) = 0;
  /// Ends the output (closes the JSON array; writes the head of an empty output).
  virtual void Finish() = 0;
};

/// A writer of `format` for `columns` onto `out`, formatting in the calling thread; `out`
/// must outlive the writer.
std::unique_ptr<Writer> MakeWriter(Format format, const std::vector<Column>& columns,
                                   std::FILE* out);

/// A writer of `format` for `columns` (or those of `choice`) onto `out`, which must outlive
/// the writer.
std::unique_ptr<Writer> MakeWriter(Format format, const std::vector<Column>& columns,
                                   OutputStream* out, const ColumnChoice* choice = nullptr);

/// The text of a cell as CSV and the table write it (numbers by SingleText, flags as
/// "yes"/"no", empty cells as "").
std::string CellText(const Cell& cell);

}  // namespace rfstage

#endif  // RFSTAGE_WRITERS_H_
