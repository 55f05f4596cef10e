// Text inside a gnuplot script: every label, title and name that rfstage hands gnuplot goes
// through GnuplotString, so that no text can end a string or start a command.
#ifndef RFSTAGE_GNUPLOT_TEXT_H_
#define RFSTAGE_GNUPLOT_TEXT_H_

#include <string>
#include <string_view>

namespace rfstage {

/// `text` as a gnuplot string expression that reads back as the same text. gnuplot expands
/// nothing inside single quotes (no backquotes, no @macros, no backslash escapes), so the
/// text goes between single quotes; a quote in it is the constant "'" joined to its
/// neighbours with gnuplot's "." (gnuplot's own doubled quote '' is misread at the start of
/// a string and after another ''). A control character (C0, DEL, C1) becomes a space, a byte
/// that is not well-formed UTF-8 a "?".
std::string GnuplotString(std::string_view text);

}  // namespace rfstage

#endif  // RFSTAGE_GNUPLOT_TEXT_H_
