// The fault of a calculation in words, from the kit's error number: the `fault` column of the
// rows that carry an error number and a step.
#ifndef RFSTAGE_FAULT_WORDS_H_
#define RFSTAGE_FAULT_WORDS_H_

#include <string_view>

#include "console/formula.h"
#include "rfstage/row.h"

namespace rfstage {

/// The fault an error number stands for: "division by zero", "overflow", "invalid
/// operation" (a function outside its domain), "catalogue number" (a record past the last).
std::string_view FaultWords(kit::ErrorNumber number);

/// The column of the words, the last of the rows that have `error` and `step`: "fault"
/// (also called "error_text"), or "error_text" where the rows have a `fault` of their own.
Column FaultWordsColumn(const char* name = "fault");

/// Sets `cell` to the words of `number`.
void SetFaultWords(kit::ErrorNumber number, Cell& cell);

}  // namespace rfstage

#endif  // RFSTAGE_FAULT_WORDS_H_
