// The report format: each row as lines of quantity, value and meaning, the value in its
// unit with an SI prefix ("400 MHz", "65 pF"), within 80 columns; a blank line between rows.
// Cells not computed at the point are left out.
#ifndef RFSTAGE_REPORT_FORMAT_H_
#define RFSTAGE_REPORT_FORMAT_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rfstage/row.h"

namespace rfstage {

class Formatter;

/// The width every line of a report fits in.
inline constexpr std::size_t kReportWidth = 80;

/// The report formatter of rows of `columns`.
std::unique_ptr<Formatter> MakeReportFormatter(const std::vector<Column>& columns);

/// A number in `unit` as the report shows it: the digits of its shortest single text, the
/// point moved to a power of ten of a multiple of three and that power as an SI prefix for
/// the units that take one (4e8 Hz is "400 MHz", 6.5e-11 F "65 pF"); other units and plain
/// numbers as the shortest text ("90 deg", "16.512241").
std::string EngineeringText(float value, std::string_view unit);

}  // namespace rfstage

#endif  // RFSTAGE_REPORT_FORMAT_H_
