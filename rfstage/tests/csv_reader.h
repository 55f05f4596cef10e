// A reader of RFC 4180 CSV for the tests, written apart from the writer it checks.
#ifndef RFSTAGE_TESTS_CSV_READER_H_
#define RFSTAGE_TESTS_CSV_READER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rfstage::testing {

/// The records of a CSV text (CRLF or LF line ends, quoted fields with "" inside), or
/// nothing when the text is not valid CSV (a quote inside an unquoted field, an open quote).
std::optional<std::vector<std::vector<std::string>>> ReadCsv(std::string_view text);

}  // namespace rfstage::testing

#endif  // RFSTAGE_TESTS_CSV_READER_H_
