#include "rfstage/fault_words.h"

#include <string>

namespace rfstage {

std::string_view FaultWords(kit::ErrorNumber number) {
  switch (number) {
    case kit::ErrorNumber::OutOfData: return "catalogue number";
    case kit::ErrorNumber::IllegalFunctionCall: return "invalid operation";
    case kit::ErrorNumber::Overflow: return "overflow";
    case kit::ErrorNumber::DivisionByZero: return "division by zero";
  }
  return "invalid operation";
}

Column FaultWordsColumn(const char* name) {
  // "error_text" names the words in every program's rows, whatever their own column is called.
  if (std::string(name) == "fault") return {name, ColumnKind::kText, {"error_text"}};
  return {name, ColumnKind::kText, {}};
}

void SetFaultWords(kit::ErrorNumber number, Cell& cell) { cell = std::string(FaultWords(number)); }

}  // namespace rfstage
