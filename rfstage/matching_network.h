// Lossless matching networks between a real resistance R0 and a target impedance Zt = R + jX
// at one frequency, designed from the textbook formulas in double precision.
//
// Every network is the one that, with its R0 end terminated in R0, presents Zt at its
// transistor end. Components are listed from the R0 end (position 1 touches R0).
//
// L networks put the shunt element on the side of the larger resistance, R0 against R:
//   R < R0: shunt at the R0 end, series at the transistor end, Q = sqrt(R0/R - 1); the series
//     element's reactance is QR + X (low-pass, an inductor) or X - QR (high-pass, a
//     capacitor): the target's reactance X is absorbed there, added to or taken from it.
//   R >= R0: series at the R0 end, shunt at the transistor end, Q = sqrt(Rp/R0 - 1) with
//     Rp = (R² + X²)/R the target's parallel resistance; the shunt element's susceptance is
//     B + Q/Rp (low-pass, a capacitor) or B - Q/Rp (high-pass, an inductor), where
//     B = -X/(R² + X²) is the target's own susceptance.
// When the absorbing element would need the other sign (or none), that form does not exist
// and the other one does.
//
// π (shunt C, series L, shunt C) and T (series L, shunt C, series L) networks are low-pass and
// have a chosen loaded Q: the Q of their higher-Q half, as two L networks back to back through
// a virtual resistance Rv. π: Rv = max(R0, Rp)/(1 + Q²), below both ends; T: Rv = min(R0,
// R)(1 + Q²), above both. So Q must exceed the L network's sqrt(Rhigh/Rlow - 1) between those
// resistances (R0 and Rp for π, R0 and R for T). The element at the transistor end absorbs the
// target's susceptance (π) or reactance (T); a Q too low for that is refused too.
#ifndef RFSTAGE_MATCHING_NETWORK_H_
#define RFSTAGE_MATCHING_NETWORK_H_

#include <complex>
#include <string_view>
#include <vector>

#include "rfstage/network_response.h"

namespace rfstage {

/// The form of a matching network.
enum class Topology {
  kLowPassL,   ///< series L and shunt C
  kHighPassL,  ///< series C and shunt L
  kPi,         ///< shunt C, series L, shunt C
  kTee,        ///< series L, shunt C, series L
};

/// What a network is designed between, at which frequency.
struct MatchTarget {
  double r0 = 50.0;                ///< the real resistance at the R0 end, Ω
  std::complex<double> impedance;  ///< Zt = R + jX the transistor end must present, Ω
  double frequency = 0.0;          ///< Hz
};

/// Why no network at all can be designed for a target.
enum class TargetFault {
  kNone,                   ///< the target can be matched
  kNotFinite,              ///< R0, R, X or the frequency is not a finite number
  kR0NotPositive,          ///< R0 <= 0
  kFrequencyNotPositive,   ///< the frequency <= 0
  kResistanceNotPositive,  ///< the target's resistance R <= 0
};

/// Why one form of network is not designed for a target that can be matched.
enum class DesignFault {
  kNone,              ///< designed
  kTargetNotValid,    ///< the target has a TargetFault
  kNothingToMatch,    ///< the target is R0 itself: an L network has no resistance to change
  kElementWrongSign,  ///< the element that absorbs the target's reactance would need the
                      ///< other sign or none (see `absorbing`)
  kQNotChosen,        ///< a π or T network needs a loaded Q, and none was given
  kQNotValid,         ///< the loaded Q is not a finite positive number
  kQNotAboveMinimum,  ///< the loaded Q does not exceed the L network's (`minimum_q`)
  kValuesOutOfRange,  ///< a component value would not be a finite positive double
};

/// One designed network (or why it is not designed).
struct NetworkDesign {
  Topology topology = Topology::kLowPassL;  ///< the form
  DesignFault fault = DesignFault::kNone;   ///< kNone when `components` hold the network
  std::vector<Component> components;        ///< exact values, listed from the R0 end
  double loaded_q = 0.0;                    ///< the L network's own Q, or the chosen Q of a π or T
  double bandwidth = 0.0;  ///< f / loaded_q, Hz: the 3 dB bandwidth of one resonator of that Q
  double minimum_q = 0.0;  ///< sqrt(r_high/r_low - 1): the Q of the L network between them
  double r_high = 0.0;     ///< the larger resistance the network transforms between, Ω
  double r_low = 0.0;      ///< the smaller one, Ω
  int absorbing = 0;       ///< position (from the R0 end, 1-based) of the element that
                           ///< absorbs the target's reactance
  Placement absorbing_placement = Placement::kSeries;  ///< how that element is connected
  double absorbing_reactance = 0.0;  ///< the reactance (series) or susceptance (shunt) that
                                     ///< element needs, Ω or S, before its sign is checked
};

/// Whether a target can be matched at all, and if not the one reason.
TargetFault CheckTarget(const MatchTarget& target);

/// The L network of `form` (kLowPassL or kHighPassL) for `target`.
NetworkDesign DesignLNetwork(const MatchTarget& target, Topology form);

/// The low-pass π network of loaded Q `q` for `target`.
NetworkDesign DesignPiNetwork(const MatchTarget& target, double q);

/// The low-pass T network of loaded Q `q` for `target`.
NetworkDesign DesignTeeNetwork(const MatchTarget& target, double q);

/// The form as a report names it: "L low-pass", "L high-pass", "pi", "T".
std::string_view TopologyName(Topology topology);

}  // namespace rfstage

#endif  // RFSTAGE_MATCHING_NETWORK_H_
