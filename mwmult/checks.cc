#include "mwmult/checks.h"

#include <array>

namespace mwmult {

namespace {

/// A value that the calculation divides by, with its refusal.
struct NonZeroValue {
  kit::Single ParameterSet::*value;
  Refusal refusal;
};

/// The values that must not be zero, in the order they are checked.
// clang-format off
constexpr std::array<NonZeroValue, 7> kNonZeroValues = {{
    {&ParameterSet::H, Refusal::ZeroH},
    {&ParameterSet::C1, Refusal::ZeroC1},
    {&ParameterSet::C2, Refusal::ZeroC2},
    {&ParameterSet::SG, Refusal::ZeroSG},
    {&ParameterSet::U0, Refusal::ZeroU0},
    {&ParameterSet::FV, Refusal::ZeroFV},
    {&ParameterSet::FG, Refusal::ZeroFG},
}};
// clang-format on

}  // namespace

std::optional<Refusal> RefusedValue(Calculation& c) {
  if (c.p.N < 1 || c.p.N > 3) return Refusal::HarmonicNumber;
  for (const NonZeroValue& check : kNonZeroValues) {
    if (c.p.*check.value == 0.0f) return check.refusal;
  }
  CutOffAngle(c);
  if (1 - kit::Cos(c.m.QR) == 0.0L) return Refusal::CutOffAngle;
  return std::nullopt;
}

bool Suitable(const ParameterSet& p) { return p.FV / p.N >= 3 * p.FG / p.H && p.FG >= p.FV; }

}  // namespace mwmult
