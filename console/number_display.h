// The number displays of the two profiles and the picture print, as pure text functions.
#ifndef CONSOLE_NUMBER_DISPLAY_H_
#define CONSOLE_NUMBER_DISPLAY_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace kit {

/// The free display of the microwave profile: sign position, 7 significant digits rounded
/// halves away from zero, fixed or exponent form, a trailing blank ("-3.2 ", " 5E+08 ").
std::string MicrowaveDisplay(float x);

/// The display of the HF profile: whole numbers below 10^16 with all digits, others with 16
/// significant digits rounded halves to even (" 200000000 ", " 9.999999776482582E-003 ").
std::string HighFrequencyDisplay(float x);

/// The numbers printed through a picture of "#" fields ("##.#", "##.#^^^^") and literals.
std::string PictureDisplay(std::string_view picture, std::initializer_list<float> numbers);

}  // namespace kit

#endif  // CONSOLE_NUMBER_DISPLAY_H_
