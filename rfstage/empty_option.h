// Options written with an equals sign and nothing after it ("--supply=").
//
// The command-line parser reads "--supply=" as "--supply" without its value and then takes the
// next argument for the value: "--supply= 5" would set 5, and "--supply= --format csv" would
// complain of "csv". An empty value is refused instead, as "--supply ''" is.
#ifndef RFSTAGE_EMPTY_OPTION_H_
#define RFSTAGE_EMPTY_OPTION_H_

#include <string>

namespace rfstage {

/// The long name ("--supply") of the first of argv[1..argc-1] written as "--NAME=" with
/// nothing after the equals sign, up to a "--" that ends the options; empty when there is none.
std::string OptionWithEmptyValue(int argc, const char* const* argv);

}  // namespace rfstage

#endif  // RFSTAGE_EMPTY_OPTION_H_
