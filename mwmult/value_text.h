// Values as the error reports of the multiplier calculator quote them.
#ifndef MWMULT_VALUE_TEXT_H_
#define MWMULT_VALUE_TEXT_H_

#include <string>

namespace mwmult {

/// A value as the reports write it: the shortest text that reads back as the same single.
std::string ValueText(float x);

}  // namespace mwmult

#endif  // MWMULT_VALUE_TEXT_H_
