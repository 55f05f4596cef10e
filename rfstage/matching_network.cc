// The L, π and T networks from their resistances and Q: each half of a network turns a
// resistance into a smaller one in series form or a larger one in parallel form, and the
// element at the transistor end takes up what the target's reactance needs.
#include "rfstage/matching_network.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rfstage {
namespace {

// A series element of reactance `x` (Ω): an inductor when x > 0, a capacitor when x < 0.
Component SeriesElement(double x, double omega) {
  if (x > 0.0) return {Placement::kSeries, ElementKind::kInductor, x / omega};
  return {Placement::kSeries, ElementKind::kCapacitor, -1.0 / (omega * x)};
}

// A shunt element of susceptance `b` (S): a capacitor when b > 0, an inductor when b < 0.
Component ShuntElement(double b, double omega) {
  if (b > 0.0) return {Placement::kShunt, ElementKind::kCapacitor, b / omega};
  return {Placement::kShunt, ElementKind::kInductor, -1.0 / (omega * b)};
}

double Omega(const MatchTarget& target) { return 2.0 * std::numbers::pi * target.frequency; }

// The target's admittance G + jB.
std::complex<double> Admittance(const MatchTarget& target) { return 1.0 / target.impedance; }

// The last checks of a designed network: Q and bandwidth filled in, and every value usable.
NetworkDesign Finished(NetworkDesign design, const MatchTarget& target) {
  design.bandwidth = target.frequency / design.loaded_q;
  for (const Component& component : design.components) {
    if (!std::isfinite(component.value) || component.value <= 0.0) {
      design.fault = DesignFault::kValuesOutOfRange;
    }
  }
  if (design.fault != DesignFault::kNone) design.components.clear();
  return design;
}

// The checks a π or T network of a valid target shares before its design: the Q and its
// minimum between `r_a` and `r_b`. Fills the design's resistances and minimum Q.
DesignFault CheckQ(double q, double r_a, double r_b, NetworkDesign& design) {
  if (!std::isfinite(q) || q <= 0.0) return DesignFault::kQNotValid;
  design.r_high = std::max(r_a, r_b);
  design.r_low = std::min(r_a, r_b);
  design.minimum_q = std::sqrt((design.r_high - design.r_low) / design.r_low);
  if (!(q > design.minimum_q)) return DesignFault::kQNotAboveMinimum;
  design.loaded_q = q;
  return DesignFault::kNone;
}

// The L network with its shunt element at the R0 end (R < R0).
NetworkDesign ShuntAtR0(const MatchTarget& target, bool low_pass, NetworkDesign design) {
  const double r = target.impedance.real();
  const double q = std::sqrt((target.r0 - r) / r);
  const double shunt = low_pass ? q / target.r0 : -q / target.r0;
  const double series =
      low_pass ? target.impedance.imag() + q * r : target.impedance.imag() - q * r;
  design.r_high = target.r0;
  design.r_low = r;
  design.loaded_q = design.minimum_q = q;
  design.absorbing = 2;
  design.absorbing_placement = Placement::kSeries;
  design.absorbing_reactance = series;
  if (low_pass ? !(series > 0.0) : !(series < 0.0)) {
    design.fault = DesignFault::kElementWrongSign;
    return design;
  }
  design.components = {ShuntElement(shunt, Omega(target)), SeriesElement(series, Omega(target))};
  return Finished(design, target);
}

// The L network with its shunt element at the transistor end (R >= R0, Rp > R0). The shunt's
// susceptance B ± Q/Rp is written (±Q - X/R)/Rp, as B Rp = -X/R; at R = R0, where Q = |X|/R,
// the form whose shunt would vanish then gets exactly zero and is refused, the other one kept.
NetworkDesign ShuntAtTransistor(const MatchTarget& target, bool low_pass, NetworkDesign design) {
  const double r = target.impedance.real();
  const double x = target.impedance.imag();
  const double rp = (r * r + x * x) / r;
  if (!(rp > target.r0)) {
    design.fault = DesignFault::kNothingToMatch;
    return design;
  }
  const double q =
      r == target.r0 ? std::abs(x) / r : std::sqrt((r * (r - target.r0) + x * x) / (r * target.r0));
  const double series = low_pass ? q * target.r0 : -q * target.r0;
  const double shunt = ((low_pass ? q : -q) - x / r) / rp;
  design.r_high = rp;
  design.r_low = target.r0;
  design.loaded_q = design.minimum_q = q;
  design.absorbing = 2;
  design.absorbing_placement = Placement::kShunt;
  design.absorbing_reactance = shunt;
  if (low_pass ? !(shunt > 0.0) : !(shunt < 0.0)) {
    design.fault = DesignFault::kElementWrongSign;
    return design;
  }
  design.components = {SeriesElement(series, Omega(target)), ShuntElement(shunt, Omega(target))};
  return Finished(design, target);
}

}  // namespace

TargetFault CheckTarget(const MatchTarget& target) {
  if (!std::isfinite(target.r0) || !std::isfinite(target.impedance.real()) ||
      !std::isfinite(target.impedance.imag()) || !std::isfinite(target.frequency)) {
    return TargetFault::kNotFinite;
  }
  if (target.r0 <= 0.0) return TargetFault::kR0NotPositive;
  if (target.frequency <= 0.0) return TargetFault::kFrequencyNotPositive;
  if (target.impedance.real() <= 0.0) return TargetFault::kResistanceNotPositive;
  return TargetFault::kNone;
}

NetworkDesign DesignLNetwork(const MatchTarget& target, Topology form) {
  NetworkDesign design;
  design.topology = form;
  if (CheckTarget(target) != TargetFault::kNone) {
    design.fault = DesignFault::kTargetNotValid;
    return design;
  }
  const bool low_pass = form != Topology::kHighPassL;
  if (target.impedance.real() < target.r0) return ShuntAtR0(target, low_pass, design);
  return ShuntAtTransistor(target, low_pass, design);
}

NetworkDesign DesignPiNetwork(const MatchTarget& target, double q) {
  NetworkDesign design;
  design.topology = Topology::kPi;
  if (CheckTarget(target) != TargetFault::kNone) {
    design.fault = DesignFault::kTargetNotValid;
    return design;
  }
  const double r = target.impedance.real();
  const double x = target.impedance.imag();
  const double rp = (r * r + x * x) / r;
  design.fault = CheckQ(q, target.r0, rp, design);
  if (design.fault != DesignFault::kNone) return design;
  const double rv = design.r_high / (1.0 + q * q);
  const double q_r0 = std::sqrt((target.r0 - rv) / rv);
  const double q_transistor = std::sqrt((rp - rv) / rv);
  const double end = Admittance(target).imag() + q_transistor / rp;
  design.absorbing = 3;
  design.absorbing_placement = Placement::kShunt;
  design.absorbing_reactance = end;
  if (!(end > 0.0)) {
    design.fault = DesignFault::kElementWrongSign;
    return design;
  }
  const double omega = Omega(target);
  design.components = {ShuntElement(q_r0 / target.r0, omega),
                       SeriesElement(rv * (q_r0 + q_transistor), omega), ShuntElement(end, omega)};
  return Finished(design, target);
}

NetworkDesign DesignTeeNetwork(const MatchTarget& target, double q) {
  NetworkDesign design;
  design.topology = Topology::kTee;
  if (CheckTarget(target) != TargetFault::kNone) {
    design.fault = DesignFault::kTargetNotValid;
    return design;
  }
  const double r = target.impedance.real();
  design.fault = CheckQ(q, target.r0, r, design);
  if (design.fault != DesignFault::kNone) return design;
  const double rv = design.r_low * (1.0 + q * q);
  const double q_r0 = std::sqrt((rv - target.r0) / target.r0);
  const double q_transistor = std::sqrt((rv - r) / r);
  const double end = target.impedance.imag() + q_transistor * r;
  design.absorbing = 3;
  design.absorbing_placement = Placement::kSeries;
  design.absorbing_reactance = end;
  if (!(end > 0.0)) {
    design.fault = DesignFault::kElementWrongSign;
    return design;
  }
  const double omega = Omega(target);
  design.components = {SeriesElement(q_r0 * target.r0, omega),
                       ShuntElement((q_r0 + q_transistor) / rv, omega), SeriesElement(end, omega)};
  return Finished(design, target);
}

std::string_view TopologyName(Topology topology) {
  switch (topology) {
    case Topology::kLowPassL: return "L low-pass";
    case Topology::kHighPassL: return "L high-pass";
    case Topology::kPi: return "pi";
    case Topology::kTee: return "T";
  }
  return "L low-pass";
}

}  // namespace rfstage
