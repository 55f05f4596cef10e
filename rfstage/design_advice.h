// What an arithmetic fault or a refused value means and what to try, for the design sheet:
// the conditions the cores do not describe themselves (their warnings, checks and stops have
// their codes, meanings and advice in the cores' tables).
#ifndef RFSTAGE_DESIGN_ADVICE_H_
#define RFSTAGE_DESIGN_ADVICE_H_

#include <span>
#include <string_view>

namespace rfstage {

/// The explanation of one note.
struct Advice {
  std::string_view key;      ///< "fault"
  std::string_view meaning;  ///< what the program found
  std::string_view try_;     ///< what to change
};

/// Every explanation, in program order.
std::span<const Advice> AdviceTable();

/// The explanation of `key`; the arithmetic fault's for an unknown key.
const Advice& AdviceFor(std::string_view key);

}  // namespace rfstage

#endif  // RFSTAGE_DESIGN_ADVICE_H_
