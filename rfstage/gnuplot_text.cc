/*
 * Turns text into a gnuplot string expression in two passes: Printable replaces what cannot be
 * shown, then GnuplotString cuts the result at its single quotes and joins the pieces.
 */
#include "rfstage/gnuplot_text.h"

#include "console/cp866.h"

namespace rfstage {

namespace {

// The text with control characters as spaces and malformed UTF-8 as "?".
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const long code = kit::DecodeUtf8(text, &at);
    if (code < 0) {
      out += '?';
    } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      out += ' ';
    } else {
      // DecodeUtf8 has moved `at` past the character, so its original bytes are start..at.
      out.append(text.substr(start, at - start));
    }
  }
  return out;
}

}  // namespace

std::string GnuplotString(std::string_view text) {
  const std::string printable = Printable(text);
  const std::string_view view = printable;
  std::string out;
  const auto join = [&out](std::string_view piece) {
    if (!out.empty()) out += '.';
    out += piece;
  };
  for (std::size_t start = 0;;) {
    // For example, a'b becomes 'a'."'".'b'. After the last quote `quote` is npos, and substr cuts
    // the oversized length down to the rest.
    const std::size_t quote = view.find('\'', start);
    const std::string_view piece = view.substr(start, quote - start);
    if (!piece.empty()) join("'" + std::string(piece) + "'");
    if (quote == std::string_view::npos) break;
    join("\"'\"");
    start = quote + 1;
  }
  // Empty text joins no piece, but an expression still needs an operand.
  return out.empty() ? "''" : out;
}

}  // namespace rfstage
