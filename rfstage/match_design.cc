// Every form of network for one port, its standard-value version and the reasons a form is
// missing.
#include "rfstage/match_design.h"

#include <utility>

#include "rfstage/number_text.h"

namespace rfstage {
namespace {

// A figure in a reason, as rfstage writes its values.
std::string Figure(double value) { return SingleText(static_cast<float>(value)); }

// The kind of element the absorbing position of `design` must be in its form.
ElementKind AbsorbingKind(const NetworkDesign& design) {
  // Low-pass L, π and T networks all have inductors in series and capacitors in shunt, so only the
  // high-pass L needs the reversed pair.
  const bool series = design.absorbing_placement == Placement::kSeries;
  if (design.topology == Topology::kHighPassL) {
    return series ? ElementKind::kCapacitor : ElementKind::kInductor;
  }
  return series ? ElementKind::kInductor : ElementKind::kCapacitor;
}

// For R0 = 50 and a target of 10 - j30 Ohm, the L network's Q is sqrt(40/10) = 2. The low-pass
// series element would need -30 + 2 * 10 = -10 Ohm, so the text names the series inductor at
// position 2 and that figure.
std::string WrongSignReason(const NetworkDesign& design) {
  const bool series = design.absorbing_placement == Placement::kSeries;
  const bool inductor = AbsorbingKind(design) == ElementKind::kInductor;
  std::string text = std::string(series ? "the series " : "the shunt ") +
                     (inductor ? "inductor" : "capacitor") + " at position " +
                     std::to_string(design.absorbing);
  const bool l_network =
      design.topology == Topology::kLowPassL || design.topology == Topology::kHighPassL;
  if (design.absorbing_reactance == 0.0) {
    text += " would vanish";
    if (l_network) text += ": the target is R0 and a reactance, which one series element matches";
  } else {
    text += std::string(" would need a ") + (series ? "reactance of " : "susceptance of ") +
            Figure(design.absorbing_reactance) + (series ? " Ohm" : " S") +
            ", which it cannot have: the target's reactance takes up more than the element gives";
  }
  // The two L forms cannot both fail on sign: where X + QR is not positive, X - QR is negative,
  // and the shunt case is alike. In a π or T the share of the end element that offsets the
  // target's reactance grows with Q, hence the other advice.
  return text + (l_network ? "; the other L form matches it" : "; a higher Q makes room for it");
}

// Relies on the minimum Q and both resistances, which are filled in before this fault is returned.
// Between 50 and 5 Ohm the minimum is sqrt(50/5 - 1) = 3, and a Q of exactly 3 is refused too.
std::string QReason(const NetworkDesign& design) {
  return "the loaded Q is not above " + Figure(design.minimum_q) +
         " = sqrt(Rhigh/Rlow - 1), the L network's Q between " + Figure(design.r_high) +
         " Ohm and " + Figure(design.r_low) + " Ohm";
}

MatchedNetwork Matched(NetworkDesign design, const MatchRequest& request) {
  MatchedNetwork network;
  network.design = std::move(design);
  // A form with a fault keeps only its design: `presented` stays zero and `standard` stays
  // unrounded. The test reads network.design because the parameter has been moved from.
  if (network.design.fault != DesignFault::kNone) return network;
  // Computed back from the components instead of copied from the target, so it shows what the
  // exact values really give.
  network.presented = ImpedanceAtTransistorEnd(network.design.components, request.target.frequency,
                                               request.target.r0);
  network.standard = RoundToStandard(network.design.components, request.target, request.series);
  return network;
}

// A π or T network when the request has no Q.
NetworkDesign WithoutQ(Topology topology) {
  // Gives the missing form an entry of its own, so that it is reported with its reason instead of
  // being left out.
  NetworkDesign design;
  design.topology = topology;
  design.fault = DesignFault::kQNotChosen;
  return design;
}

}  // namespace

std::complex<double> PortTarget(Port port, std::complex<double> asked) {
  // An input impedance of 10 - j30 Ohm makes the target 10 + j30 Ohm; a load of the same value is
  // kept as it is.
  return port == Port::kInput ? std::conj(asked) : asked;
}

StandardNetwork RoundToStandard(const std::vector<Component>& components, const MatchTarget& target,
                                ValueSeries series) {
  StandardNetwork standard;
  standard.components = components;
  for (Component& component : standard.components) {
    const std::optional<double> nearest = NearestStandardValue(component.value, series);
    // Rounding is all or nothing: one value without a neighbour drops those already rounded, and
    // the caller gets an empty list with `rounded` false.
    if (!nearest) return StandardNetwork{};
    component.value = *nearest;
  }
  standard.rounded = true;
  // Each figure builds on the one before. The reflection is taken against the target impedance,
  // not R0; a magnitude of 0.1 gives 20 dB and a VSWR of 1.1 / 0.9, about 1.22.
  standard.presented = ImpedanceAtTransistorEnd(standard.components, target.frequency, target.r0);
  standard.reflection = ReflectionMagnitude(standard.presented, target.impedance);
  standard.return_loss_db = ReturnLossDb(standard.reflection);
  standard.vswr = Vswr(standard.reflection);
  return standard;
}

MatchResult DesignMatch(const MatchRequest& request) {
  MatchResult result;
  result.fault = CheckTarget(request.target);
  // A bad target ends the design with no networks, so the four forms below are only tried on one
  // that can be matched.
  if (result.fault != TargetFault::kNone) return result;
  const MatchTarget& target = request.target;
  result.networks.push_back(Matched(DesignLNetwork(target, Topology::kLowPassL), request));
  result.networks.push_back(Matched(DesignLNetwork(target, Topology::kHighPassL), request));
  // Tests whether a Q was given, not its value: a Q of 0 still goes to the π and T designs, which
  // refuse it as not valid. Either branch adds two entries, keeping the order of the result fixed.
  if (request.q) {
    result.networks.push_back(Matched(DesignPiNetwork(target, *request.q), request));
    result.networks.push_back(Matched(DesignTeeNetwork(target, *request.q), request));
  } else {
    result.networks.push_back(Matched(WithoutQ(Topology::kPi), request));
    result.networks.push_back(Matched(WithoutQ(Topology::kTee), request));
  }
  return result;
}

std::string_view TargetFaultText(TargetFault fault) {
  switch (fault) {
    case TargetFault::kNone: return "";
    case TargetFault::kNotFinite: return "no network: an impedance or the frequency is not finite";
    case TargetFault::kR0NotPositive: return "no network: R0 is not positive";
    case TargetFault::kFrequencyNotPositive: return "no network: the frequency is not positive";
    case TargetFault::kResistanceNotPositive:
      return "no network: the resistance to match is not positive";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "";
}

std::string DesignFaultReason(const NetworkDesign& design) {
  // Only the wrong sign and the too low Q have texts built from the design's figures; the other
  // reasons are fixed.
  switch (design.fault) {
    case DesignFault::kNone: return "";
    case DesignFault::kTargetNotValid: return "the target cannot be matched";
    case DesignFault::kNothingToMatch: return "the target is R0 itself: no L network is needed";
    case DesignFault::kElementWrongSign: return WrongSignReason(design);
    case DesignFault::kQNotChosen: return "no loaded Q was chosen";
    case DesignFault::kQNotValid: return "the loaded Q is not a finite positive number";
    case DesignFault::kQNotAboveMinimum: return QReason(design);
    case DesignFault::kValuesOutOfRange:
      return "a component value lies beyond the range of a double";
  }
  return "";
}

}  // namespace rfstage
