/*
 * Scans the raw argument strings for a long option that ends in its equals sign.
 */
#include "rfstage/empty_option.h"

#include <string_view>

namespace rfstage {

std::string OptionWithEmptyValue(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    const bool long_option = argument.size() > 2 && argument.substr(0, 2) == "--";
    // The first equals sign has to be the last character: "--supply=" matches, while "--supply=a="
    // does not, since its value is "a=".
    if (long_option && argument.find('=') == argument.size() - 1) {
      return std::string(argument.substr(0, argument.size() - 1));
    }
  }
  return {};
}

}  // namespace rfstage
