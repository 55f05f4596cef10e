// What a ladder of inductors and capacitors does at one frequency, from its component values
// alone: the impedance seen at either end when the other is terminated, and the return loss
// and VSWR of a presented impedance against the one that was wanted.
//
// The ladder's elements are listed from its R0 end to its transistor end; each is in series
// with the line or shunt across it. The arithmetic is std::complex<double>, element by element,
// and knows nothing of how the values were designed.
#ifndef RFSTAGE_NETWORK_RESPONSE_H_
#define RFSTAGE_NETWORK_RESPONSE_H_

#include <complex>
#include <span>

namespace rfstage {

/// How an element is connected.
enum class Placement {
  kSeries,  ///< in the line, between the previous node and the next
  kShunt,   ///< across the line, from the node to ground
};

/// What an element is.
enum class ElementKind {
  kInductor,   ///< an inductor, its value in H
  kCapacitor,  ///< a capacitor, its value in F
};

/// One ideal (lossless) element of a ladder network.
struct Component {
  Placement placement = Placement::kSeries;   ///< series or shunt
  ElementKind kind = ElementKind::kInductor;  ///< inductor or capacitor
  double value = 0.0;                         ///< H for an inductor, F for a capacitor
};

/// The element's impedance at `frequency` (Hz): jωL or 1/(jωC).
std::complex<double> ElementImpedance(const Component& component, double frequency);

/// The impedance seen at the transistor end of `ladder` (elements listed from the R0 end) when
/// its R0 end is terminated in `termination`, at `frequency` (Hz).
std::complex<double> ImpedanceAtTransistorEnd(std::span<const Component> ladder, double frequency,
                                              std::complex<double> termination);

/// The impedance seen at the R0 end of `ladder` when its transistor end is terminated in
/// `termination`, at `frequency` (Hz).
std::complex<double> ImpedanceAtR0End(std::span<const Component> ladder, double frequency,
                                      std::complex<double> termination);

/// The magnitude of the power-wave reflection between an impedance `presented` and the one
/// `wanted`: |presented - wanted| / |presented + conj(wanted)|; 0 when they are equal, and
/// |Γ| of a line of resistance `wanted` when `wanted` is real.
double ReflectionMagnitude(std::complex<double> presented, std::complex<double> wanted);

/// The return loss in dB of a reflection magnitude, -20 log10 |Γ|; +infinity for |Γ| = 0.
double ReturnLossDb(double reflection);

/// The VSWR of a reflection magnitude, (1 + |Γ|) / (1 - |Γ|); +infinity for |Γ| >= 1.
double Vswr(double reflection);

}  // namespace rfstage

#endif  // RFSTAGE_NETWORK_RESPONSE_H_
