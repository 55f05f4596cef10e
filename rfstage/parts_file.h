// The user's own transistors: a TOML file with one array of tables per program,
//
//   [[mwstage]]                      [[hfstage]]
//   name = "KT-X"                    name = "KT-Y"
//   F1_Hz = 1.5e9                    F1_Hz = 3e8
//   ...                              ...
//
// each field named as the catalogue command's header shows it (symbol and unit), every one
// of them required, each checked: missing, unknown, not a number, out of range.
#ifndef RFSTAGE_PARTS_FILE_H_
#define RFSTAGE_PARTS_FILE_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rfstage {

/// The longest parts file read (a file of 4,000 records is about 1.5 MiB).
inline constexpr std::size_t kLongestPartsFile = std::size_t{16} << 20;

/// One field of a transistor record.
struct FieldRule {
  std::string key;     ///< the name in the file and in the catalogue's header ("C1_F")
  float min;           ///< the smallest value allowed
  float max;           ///< the largest value allowed
  bool whole = false;  ///< whether only whole numbers are allowed
};

/// One transistor of the file.
struct PartRecord {
  std::string name;           ///< its name (UTF-8), as --transistor takes it
  std::vector<float> values;  ///< the fields, in the order of the FieldRules
  int line = 0;               ///< the line of its table header
};

/// Why a parts file was not read.
enum class PartsFault {
  kNone,        ///< read
  kUnreadable,  ///< not a regular file, longer than kLongestPartsFile, or cannot be read
  kInvalid,     ///< the file is not TOML or beyond its bounds, or a record is wrong
};

/// The records of a parts file, or the one error line that says what is wrong.
struct PartsResult {
  std::vector<PartRecord> records;       ///< the records of the section, in file order
  PartsFault fault = PartsFault::kNone;  ///< what went wrong
  std::string error;                     ///< "FILE:LINE: field C1_F of \"KT-X\": not a number"
};

/// Reads the records of `section` ("mwstage" or "hfstage") from the TOML file at `path`;
/// `reserved` are names a record may not take (catalogue names, "all").
PartsResult ReadParts(const std::string& path, std::string_view section,
                      std::span<const FieldRule> fields, std::span<const std::string> reserved);

/// Reads the records from TOML text, `path` naming it in the error lines; a record's name
/// must pass NameFault, and the text must keep within the bounds of CheckTomlBounds.
PartsResult ReadPartsText(std::string_view text, const std::string& path, std::string_view section,
                          std::span<const FieldRule> fields, std::span<const std::string> reserved);

}  // namespace rfstage

#endif  // RFSTAGE_PARTS_FILE_H_
