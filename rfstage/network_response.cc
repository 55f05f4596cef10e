// A ladder evaluated element by element: a series element adds its impedance, a shunt element
// adds its admittance.
#include "rfstage/network_response.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace rfstage {
namespace {

// The impedance `load` after one more element of the ladder in front of it.
std::complex<double> Through(const Component& component, double frequency,
                             std::complex<double> load) {
  const std::complex<double> element = ElementImpedance(component, frequency);
  if (component.placement == Placement::kSeries) return load + element;
  // Reciprocals add in parallel: a load of 50 ohms with a shunt element of j50 gives 1 / (0.02 -
  // j0.02) = 25 + j25.
  return 1.0 / (1.0 / load + 1.0 / element);
}

}  // namespace

std::complex<double> ElementImpedance(const Component& component, double frequency) {
  const double omega = 2.0 * std::numbers::pi * frequency;
  if (component.kind == ElementKind::kInductor) return {0.0, omega * component.value};
  // 1/j equals -j, hence the minus sign: at omega 1e9 a 1 pF capacitor gives -j1000.
  return {0.0, -1.0 / (omega * component.value)};
}

std::complex<double> ImpedanceAtTransistorEnd(std::span<const Component> ladder, double frequency,
                                              std::complex<double> termination) {
  std::complex<double> impedance = termination;
  // The first element stands next to the R0 termination, so the walk runs forwards, each result
  // being the next element's load.
  for (const Component& component : ladder) impedance = Through(component, frequency, impedance);
  return impedance;
}

std::complex<double> ImpedanceAtR0End(std::span<const Component> ladder, double frequency,
                                      std::complex<double> termination) {
  std::complex<double> impedance = termination;
  // Here the termination stands behind the last element, so the walk runs backwards; series and
  // shunt steps do not commute, and the other order would give another impedance.
  for (auto it = ladder.rbegin(); it != ladder.rend(); ++it) {
    impedance = Through(*it, frequency, impedance);
  }
  return impedance;
}

double ReflectionMagnitude(std::complex<double> presented, std::complex<double> wanted) {
  // With 50 ohms wanted, a presented 100 gives 50 / 150 = 1/3.
  return std::abs(presented - wanted) / std::abs(presented + std::conj(wanted));
}

double ReturnLossDb(double reflection) {
  if (reflection == 0.0) return std::numeric_limits<double>::infinity();
  return -20.0 * std::log10(reflection);
}

double Vswr(double reflection) {
  // At 1 the division below would be by zero, and above 1 its result would be negative; 1/3 gives
  // 2.
  if (reflection >= 1.0) return std::numeric_limits<double>::infinity();
  return (1.0 + reflection) / (1.0 - reflection);
}

}  // namespace rfstage
