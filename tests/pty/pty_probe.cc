// A small program over the console kit for the pseudo-terminal tests.
//   pty_probe microwave|hf number|text|fatal|entry_fatal|clear
// number, text: one entry, its value printed, normal end. fatal: a line, then the error
// display. entry_fatal: one numeric entry, then the error display. clear: the screen
// cleared, a line, normal end.
#include <string>

#include "console/console.h"

using kit::ClearScreen;
using kit::Ending;
using kit::EndProgram;
using kit::ErrorNumber;
using kit::ExitStatus;
using kit::InputNumber;
using kit::InputText;
using kit::PrintNumber;
using kit::PrintText;
using kit::Profile;
using kit::RunTimeError;
using kit::StartConsole;

int main(int argc, char** argv) {
  const bool hf = argc > 1 && std::string(argv[1]) == "hf";
  const std::string action = argc > 2 ? argv[2] : "number";
  StartConsole({"pty_probe", "PTYPROBE", hf ? Profile::HighFrequency : Profile::Microwave});
  if (action == "text") {
    PrintText("[" + InputText() + "]", Ending::EndLine);
  } else if (action == "fatal") {
    PrintText("before", Ending::EndLine);
    RunTimeError(ErrorNumber::DivisionByZero, "CB08");
  } else if (action == "entry_fatal") {
    InputNumber();
    RunTimeError(ErrorNumber::Overflow, "ST22");
  } else if (action == "clear") {
    ClearScreen();
    PrintText("cleared", Ending::EndLine);
  } else {
    PrintNumber(InputNumber(), Ending::EndLine);
  }
  EndProgram(ExitStatus::Success);
}
