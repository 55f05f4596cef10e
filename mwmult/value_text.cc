/*
 * Copies just the characters that to_chars wrote, since it adds no terminating null.
 */
#include "mwmult/value_text.h"

#include <charconv>

namespace mwmult {

std::string ValueText(float x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  return std::string(text, result.ptr);
}

}  // namespace mwmult
