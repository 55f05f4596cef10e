// The number fields in which the multiplier calculator shows values.
#ifndef MWMULT_NUMBER_FIELDS_H_
#define MWMULT_NUMBER_FIELDS_H_

#include <string>

namespace mwmult {

/// The 13-column real field: three significant digits, fixed form for 0.1 <= |x| < 1000
/// (and zero) followed by four blanks, exponent form ".dddE+ee" otherwise.
std::string RealField(float x);

/// The 3-column integer field; a number that needs more columns shows as "***".
std::string IntegerField(int n);

/// The 15-column field of the amplitude dialogue: seven significant digits, fixed form with
/// six decimals for 1 <= |x| < 10^7, exponent form "d.ddddddE+ee" otherwise.
std::string DialogueField(float x);

}  // namespace mwmult

#endif  // MWMULT_NUMBER_FIELDS_H_
