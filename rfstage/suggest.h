// Suggestions for a mistyped name: the known name nearest to it.
#ifndef RFSTAGE_SUGGEST_H_
#define RFSTAGE_SUGGEST_H_

#include <string>
#include <string_view>
#include <vector>

namespace rfstage {

/// The name of `known` nearest to `typed` (letters compared without case) when it is near
/// enough to be what was meant: at most two edits, fewer than the typed name has letters.
/// Empty when none is.
std::string Nearest(std::string_view typed, const std::vector<std::string>& known);

}  // namespace rfstage

#endif  // RFSTAGE_SUGGEST_H_
