/*
 * Builds the whole line before writing it, except when memory has run out: then a literal is
 * written, as building a string could fail again.
 */
#include "rfstage/error_line.h"

#include <cstdio>
#include <string>

#include "rfstage/visible_text.h"

namespace rfstage {

void ErrorLine(std::string_view text) {
  std::string line = "rfstage: ";
  // Only the text is escaped; the line end added next stays a real one.
  AppendVisible(text, &line);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void OutOfMemoryLine() { std::fputs("rfstage: out of memory\n", stderr); }

}  // namespace rfstage
