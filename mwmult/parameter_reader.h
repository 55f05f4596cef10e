// The reader of the group PARAMETERS of the parameter file.
//
// The file is a stream of characters in which a line end counts as a blank. Text before the
// first "&" is skipped; groups of other names are skipped up to the next "&"; the group
// PARAMETERS holds entries NAME=VALUE and ends with "/".
#ifndef MWMULT_PARAMETER_READER_H_
#define MWMULT_PARAMETER_READER_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "mwmult/parameter_set.h"

namespace mwmult {

/// The longest parameter file read, by the dialogue and by every other reader of the format.
inline constexpr std::size_t kLongestParameterFile = std::size_t{64} << 20;

/// One named value of the group: a real one or the integer N.
struct ParameterName {
  std::string_view name;            ///< the name in the file and in the echo
  kit::Single ParameterSet::*real;  ///< the real value it sets, or nullptr
  int ParameterSet::*integer;       ///< the integer value it sets, or nullptr
};

/// The nineteen names in the order in which the group declares them.
// clang-format off
inline const std::array<ParameterName, 19> kParameterNames = {{
    {"PN", &ParameterSet::PN, nullptr}, {"U0", &ParameterSet::U0, nullptr},
    {"FV", &ParameterSet::FV, nullptr}, {"N", nullptr, &ParameterSet::N},
    {"Q", &ParameterSet::Q, nullptr},   {"H", &ParameterSet::H, nullptr},
    {"U", &ParameterSet::U, nullptr},   {"SG", &ParameterSet::SG, nullptr},
    {"FG", &ParameterSet::FG, nullptr}, {"C1", &ParameterSet::C1, nullptr},
    {"C2", &ParameterSet::C2, nullptr}, {"RB", &ParameterSet::RB, nullptr},
    {"RA", &ParameterSet::RA, nullptr}, {"RK", &ParameterSet::RK, nullptr},
    {"L1", &ParameterSet::L1, nullptr}, {"L2", &ParameterSet::L2, nullptr},
    {"L3", &ParameterSet::L3, nullptr}, {"IR", &ParameterSet::IR, nullptr},
    {"T", &ParameterSet::T, nullptr},
}};
// clang-format on

/// Name of the group that holds the parameters.
inline constexpr std::string_view kGroupName = "PARAMETERS";

/// An input error of the file: where it stands and what is wrong.
struct FileFault {
  int line = 0;      ///< line number in the file, from 1
  std::string what;  ///< what is wrong, for the error report
};

/// Reads the group PARAMETERS from the file's text into `values` (names not given keep their
/// value); returns the first input error, or nothing when the group was read to its "/".
std::optional<FileFault> ReadParameterGroup(std::string_view text, ParameterSet* values);

}  // namespace mwmult

#endif  // MWMULT_PARAMETER_READER_H_
