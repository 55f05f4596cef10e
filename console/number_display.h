// The number displays of the two profiles and the picture print, as pure text functions.
//
// The displays are written into a caller's buffer (DisplayBuffer) and the picture print is
// appended to a caller's string, so that printing a number allocates nothing; the functions
// that return a std::string wrap them for tests and tools.
#ifndef CONSOLE_NUMBER_DISPLAY_H_
#define CONSOLE_NUMBER_DISPLAY_H_

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kit {

/// Room for the longest number display of a single (either profile), in bytes. The longest
/// is the HF exponent form: sign position, 16 digits and the point, "E", the exponent's sign
/// and 3 digits, the trailing blank: "-1.234567890123456E-045 ", 24 bytes. The microwave
/// display takes at most 14 ("-1.234567E-45 "), the HF plain forms at most 19 (16 digits,
/// the point, sign position and blank). number_display.cc checks these sums at compile time.
inline constexpr std::size_t kDisplayRoom = 24;

/// Bytes past the room of the longest display that the display writers may write over: they
/// store the digits in whole words.
inline constexpr std::size_t kDisplaySlack = 16;

/// A caller's buffer for one number display.
struct DisplayBuffer {
  char bytes[kDisplayRoom + kDisplaySlack];  ///< the display's text, from the first byte on
};

/// Writes the microwave display of x into `out`; returns the text (a view into out).
std::string_view MicrowaveDisplay(float x, DisplayBuffer& out);

/// Writes the HF display of x into `out`; returns the text (a view into out).
std::string_view HighFrequencyDisplay(float x, DisplayBuffer& out);

/// Appends the picture print of the numbers to `out` (cleared by the caller).
void AppendPictureDisplay(std::string_view picture, std::initializer_list<float> numbers,
                          std::string& out);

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
