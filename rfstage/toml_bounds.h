// A cheap look over a parts file's text before the TOML parser sees it: the parser descends
// once per dotted part of a key and per nested array or inline table, so a key of many
// thousands of parts would exhaust the stack. The text is refused beyond these limits (a
// parts file needs none of them: its keys are single words and its values plain numbers).
#ifndef RFSTAGE_TOML_BOUNDS_H_
#define RFSTAGE_TOML_BOUNDS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rfstage {

/// The most dotted parts of a key or a table header (`a.b.c` has 3).
inline constexpr std::size_t kMostKeyParts = 16;
/// The deepest nesting of brackets [ and { (a table header's own brackets included).
inline constexpr std::size_t kMostNesting = 16;
/// The most keys and table headers in a file (about 4,000 records).
inline constexpr std::size_t kMostKeys = 100'000;

/// Where and why a text is beyond the limits.
struct TomlBoundFault {
  std::size_t line = 0;  ///< the line (from 1) where the limit is passed
  std::string what;      ///< "a key of more than 16 dotted parts"
};

/// Nothing when `text` keeps within the limits; else the first place it does not. Strings
/// and comments are skipped as TOML reads them; everything else is counted whatever it is,
/// so that no reading of the text by the parser can pass a limit unseen.
std::optional<TomlBoundFault> CheckTomlBounds(std::string_view text);

}  // namespace rfstage

#endif  // RFSTAGE_TOML_BOUNDS_H_
