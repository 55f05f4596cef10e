#include "hfstage/lines.h"

#include "console/console.h"

void Line(std::string_view text) { PrintText(text, Ending::EndLine); }

void EmptyLine() { PrintText("", Ending::EndLine); }

void ValueLine(std::string_view label, float value) {
  PrintText(label, Ending::Stay);
  PrintNumber(value, Ending::EndLine);
}

void Pause() { static_cast<void>(InputNumber()); }
