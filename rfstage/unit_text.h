// Engineering units on the way in: a typed number may end in an SI prefix and the unit of the
// quantity it gives ("400M", "400MHz", "2.5GHz", "65pF", "1.5kOhm", "90deg").
//
// The prefixes are f p n u (or µ) m k M G T, told apart by case as SI does: m is milli and M
// mega, so "400mHz" is 0.4 Hz. A unit is spelled as SI writes it ("Hz", not "hz" or "HZ");
// ohm may be written Ohm, ohm or Ω, degrees deg or °, degrees Celsius C, degC or °C. No blank
// stands between the number and its unit. The prefix is folded into the exponent of the
// decimal text, so the number read is the single nearest to the exact decimal value: "400M"
// reads as "400e6".
#ifndef RFSTAGE_UNIT_TEXT_H_
#define RFSTAGE_UNIT_TEXT_H_

#include <string>
#include <string_view>

#include "console/quantity.h"

namespace rfstage {

/// A typed number with its prefix and unit taken off, or why they are not the option's.
struct UnitReading {
  std::string decimal;  ///< the plain decimal text, the prefix in its exponent ("400e6")
  std::string reason;   ///< empty when read; else why ("has the unit W; ...")
};

/// Takes the SI prefix and the unit `unit` off the end of `text`. A text without either is
/// handed on as it is (whether it is a number is for the number reader to say).
UnitReading TakeUnit(std::string_view text, kit::Unit unit);

/// The plain decimal `decimal` times ten to the power `power`, as a plain decimal with the
/// exponent changed, so that no digit is rounded ("0.6056113" and 2 give "0.6056113e2").
std::string ScaledDecimal(std::string_view decimal, int power);

/// The unit as a value is typed with it: "Hz", "Ohm", "deg"; empty for kit::Unit::kNone.
std::string_view UnitSymbol(kit::Unit unit);

}  // namespace rfstage

#endif  // RFSTAGE_UNIT_TEXT_H_
