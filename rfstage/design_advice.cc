/*
 * Looks an explanation up by key in a fixed table whose last entry also answers for any key the
 * table lacks.
 */
#include "rfstage/design_advice.h"

#include <array>

namespace rfstage {

namespace {

// clang-format off
constexpr std::array<Advice, 2> kAdvice = {{
    {"refused",
     "a value of the parameter set is one the formulas cannot take",
     "correct the value named"},
    {"fault",
     "the calculation stopped at an arithmetic fault: no mode was found",
     "change the inputs: the values lie outside what the model can compute"},
}};
// clang-format on

}  // namespace

std::span<const Advice> AdviceTable() { return kAdvice; }

const Advice& AdviceFor(std::string_view key) {
  for (const Advice& advice : kAdvice) {
    if (advice.key == key) return advice;
  }
  // "fault" has to stay the last entry: an unknown key such as "overflow" gets its explanation
  // from here.
  return kAdvice.back();
}

}  // namespace rfstage
