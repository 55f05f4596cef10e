#include "rfstage/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "rfstage/number_text.h"

namespace rfstage {

namespace {

// The variable's value when it is a whole number from 10 to 1000, else `otherwise`.
int FromEnvironment(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr) return otherwise;
  const std::optional<long long> value = ParseWhole(text, 10, 1000);
  return value ? static_cast<int>(*value) : otherwise;
}

}  // namespace

TerminalSize StdoutTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 10 && size.ws_row >= 10) {
    return {size.ws_col, size.ws_row};
  }
  TerminalSize fallback;
  return {FromEnvironment("COLUMNS", fallback.columns), FromEnvironment("LINES", fallback.rows)};
}

}  // namespace rfstage
