// The two line editors against their keys. The first byte chooses the mode (its low bit) and
// the second the longest line (0 to 255); the rest are the keys of one line.
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"

using kit::EditLine;
using kit::LineEditing;

namespace {

/// Whether every character of the line may stand in it under the mode.
bool CharactersAllowed(const std::string& line, LineEditing editing) {
  for (unsigned char c : line) {
    const bool ok =
        editing == LineEditing::Editor ? c >= 32 && c <= 126 : (c >= 32 && c != 0x7F) || c == '\t';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const LineEditing editing = (data[0] & 1) != 0 ? LineEditing::Editor : LineEditing::Plain;
  const std::size_t max_chars = data[1];
  const std::string_view keys(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string kit = EditLine(keys, editing, max_chars);
  const std::string rules = ExpectedEditedLine(keys, editing, max_chars);
  const std::string mode = editing == LineEditing::Editor ? "editor" : "plain";
  FUZZ_CHECK(kit == rules,
             mode + " keys " + Shown(keys) + ": kit " + Shown(kit) + ", rules " + Shown(rules));
  FUZZ_CHECK(kit.size() <= max_chars, mode + " " + std::to_string(kit.size()) + " characters");
  FUZZ_CHECK(CharactersAllowed(kit, editing), mode + " " + Shown(kit));
  return 0;
}
