// The matching networks of one port of a stage: every form designed between R0 and the
// impedance the port needs, each also with its components rounded to a series of standard
// values and what that rounding costs in return loss and VSWR.
//
// Ports: the input network presents to the transistor the conjugate of its input impedance
// RIN + jXIN, so that the transistor sees a conjugate match from R0; the output network
// presents to the collector the load the calculation asks for (RN + jXN of mwstage, RL of
// hfstage, the load resistance of mwmult). Either is the impedance the network presents at its
// transistor end when its other end is terminated in R0.
#ifndef RFSTAGE_MATCH_DESIGN_H_
#define RFSTAGE_MATCH_DESIGN_H_

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rfstage/matching_network.h"
#include "rfstage/network_response.h"
#include "rfstage/standard_values.h"

namespace rfstage {

/// Which side of the stage a network matches.
enum class Port {
  kInput,   ///< between R0 and the transistor's input
  kOutput,  ///< between the collector and R0
};

/// The impedance a port's network must present at its transistor end: the conjugate of
/// `asked` (the input impedance RIN + jXIN) at the input, `asked` itself (the load the
/// calculation asks for) at the output.
std::complex<double> PortTarget(Port port, std::complex<double> asked);

/// What to design: the target of one port and the choices of the user.
struct MatchRequest {
  MatchTarget target;                      ///< R0, the impedance to present, the frequency
  std::optional<double> q;                 ///< the loaded Q of the π and T networks
  ValueSeries series = ValueSeries::kE24;  ///< the standard values to round to
};

/// A network with its components rounded to standard values, and what it then presents.
struct StandardNetwork {
  bool rounded = false;               ///< false when a value has no standard neighbour
  std::vector<Component> components;  ///< the nearest standard values, from the R0 end
  std::complex<double> presented;     ///< at the transistor end, the R0 end in R0, Ω
  double reflection = 0.0;            ///< |Γ| of `presented` against the target
  double return_loss_db = 0.0;        ///< -20 log10 |Γ|, dB (+infinity for |Γ| = 0)
  double vswr = 0.0;                  ///< (1 + |Γ|) / (1 - |Γ|)
};

/// One form of network for the port: its exact design and its standard-value version.
struct MatchedNetwork {
  NetworkDesign design;            ///< exact values, or why this form is not designed
  std::complex<double> presented;  ///< what the exact network presents (R0 end in R0), Ω
  StandardNetwork standard;        ///< rounded to the request's series
};

/// Every network of one port, or the one reason there is none.
struct MatchResult {
  TargetFault fault = TargetFault::kNone;  ///< kNone when `networks` are there
  std::vector<MatchedNetwork> networks;    ///< L low-pass, L high-pass, π, T, in this order
};

/// Designs the low-pass and high-pass L networks and the π and T networks of `request`.
MatchResult DesignMatch(const MatchRequest& request);

/// `components` with every value rounded to the nearest of `series`, evaluated against
/// `target`.
StandardNetwork RoundToStandard(const std::vector<Component>& components, const MatchTarget& target,
                                ValueSeries series);

/// The one line that says why a target has no network ("the resistance to match is not
/// positive"); empty for kNone.
std::string_view TargetFaultText(TargetFault fault);

/// The reason a form is not designed, with its figures: for a Q not above the minimum, for
/// instance, "the loaded Q 2 is not above 3 = sqrt(Rhigh/Rlow - 1), the L network's Q between
/// 50 Ω and 5 Ω". Empty when designed.
std::string DesignFaultReason(const NetworkDesign& design);

/// How the bandwidth is estimated, for a report's note.
inline constexpr std::string_view kBandwidthNote =
    "3 dB bandwidth ~ f/Q, that of a single resonator of the loaded Q; rough below Q of 3";

}  // namespace rfstage

#endif  // RFSTAGE_MATCH_DESIGN_H_
