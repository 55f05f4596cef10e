// The description of a program's quantities: symbol, unit, meaning, the dialogue's label,
// other names, and how to read (and, for an input, set) the quantity in the value that holds
// it. Each core publishes a constexpr table of these for its inputs, its transistor fields and
// its results; the command-line tool takes its columns, fields, option names and help from
// them, so a quantity is written in one place.
//
// A new result is one row in its core's table (symbol, unit, meaning, label, aliases and a
// read accessor that says when the calculation reached it): the tool's rows, sorts, plots
// and help take it from there, and the manual page's column list is checked against it.
#ifndef CONSOLE_QUANTITY_H_
#define CONSOLE_QUANTITY_H_

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/formula.h"

namespace kit {

/// The unit of a quantity.
enum class Unit : std::uint8_t {
  kNone,     ///< a ratio, a gain, a count
  kHertz,    ///< Hz
  kWatt,     ///< W
  kVolt,     ///< V
  kAmpere,   ///< A
  kOhm,      ///< ohm
  kFarad,    ///< F
  kHenry,    ///< H
  kSiemens,  ///< S
  kDegree,   ///< degrees of angle
  kCelsius,  ///< degrees Celsius
};

/// The suffix of a unit in a column header: "_Hz", "_Ohm"; empty for kNone.
constexpr std::string_view UnitSuffix(Unit unit) {
  switch (unit) {
    case Unit::kNone: return "";
    case Unit::kHertz: return "_Hz";
    case Unit::kWatt: return "_W";
    case Unit::kVolt: return "_V";
    case Unit::kAmpere: return "_A";
    case Unit::kOhm: return "_Ohm";
    case Unit::kFarad: return "_F";
    case Unit::kHenry: return "_H";
    case Unit::kSiemens: return "_S";
    case Unit::kDegree: return "_deg";
    case Unit::kCelsius: return "_C";
  }
  return "";
}

/// The unit as a help text names it: "Hz", "ohm", "degrees"; empty for kNone.
constexpr std::string_view UnitName(Unit unit) {
  switch (unit) {
    case Unit::kNone: return "";
    case Unit::kHertz: return "Hz";
    case Unit::kWatt: return "W";
    case Unit::kVolt: return "V";
    case Unit::kAmpere: return "A";
    case Unit::kOhm: return "ohm";
    case Unit::kFarad: return "F";
    case Unit::kHenry: return "H";
    case Unit::kSiemens: return "S";
    case Unit::kDegree: return "degrees";
    case Unit::kCelsius: return "degrees Celsius";
  }
  return "";
}

/// How the value of a quantity is shown.
enum class Form : std::uint8_t {
  kNumber,  ///< a stored single
  kWhole,   ///< a whole number (the harmonic number, a connection code)
  kFlag,    ///< yes or no (0 is no)
};

/// One quantity held in a `Source` (an input, a transistor record or an outcome).
template <class Source>
struct Quantity {
  std::string_view symbol{};                  ///< "P0", "U0_used", "res_U1"
  Unit unit = Unit::kNone;                    ///< its unit
  std::string_view meaning{};                 ///< English: "consumed power"
  std::string_view label{};                   ///< the dialogue's label (CP866), empty for none
  std::array<std::string_view, 2> aliases{};  ///< other names ("gain"); empty ones unused
  /// The value at this point; nothing when the calculation did not reach it.
  std::optional<double> (*read)(const Source&) = nullptr;
  /// Sets the value (inputs and fields; nullptr for a result).
  void (*write)(Source&, double) = nullptr;
  Form form = Form::kNumber;                      ///< how the value is shown
  float min = 0.0f;                               ///< the smallest value a field takes
  float max = std::numeric_limits<float>::max();  ///< the largest value a field takes
};

/// The header of a quantity's column: its symbol and its unit's suffix ("P0_W").
template <class Source>
std::string Header(const Quantity<Source>& quantity) {
  return std::string(quantity.symbol) + std::string(UnitSuffix(quantity.unit));
}

/// The class of a member pointer (for ReadMember and WriteMember).
template <class C, class T>
C ClassOfMember(T C::*);

/// Reads the member `M` (a kit::Single, float or int) as a quantity's accessor.
template <auto M>
std::optional<double> ReadMember(const decltype(ClassOfMember(M))& source) {
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(source.*M)>, Single>) {
    return static_cast<double>(static_cast<float>(source.*M));
  } else {
    return static_cast<double>(source.*M);
  }
}

/// Sets the member `M` (a kit::Single, float or int) as a quantity's accessor; the value is a
/// single (or, for an int, a whole number within its range) already checked by the caller.
template <auto M>
void WriteMember(decltype(ClassOfMember(M))& source, double value) {
  using Member = std::remove_cvref_t<decltype(source.*M)>;
  if constexpr (std::is_same_v<Member, Single>) {
    source.*M = Single(static_cast<float>(value));
  } else {
    source.*M = static_cast<Member>(value);
  }
}

/// Reads the member `M` of the record held in member `Outer` (an input that lives in the
/// transistor's parameter set) as a quantity's accessor.
template <auto Outer, auto M>
std::optional<double> ReadInnerMember(const decltype(ClassOfMember(Outer))& source) {
  return ReadMember<M>(source.*Outer);
}

/// Sets the member `M` of the record held in member `Outer` as a quantity's accessor.
template <auto Outer, auto M>
void WriteInnerMember(decltype(ClassOfMember(Outer))& source, double value) {
  WriteMember<M>(source.*Outer, value);
}

}  // namespace kit

#endif  // CONSOLE_QUANTITY_H_
