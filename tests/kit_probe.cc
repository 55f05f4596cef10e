// A minimal program over the console kit for its end-to-end tests: reads numbers (or texts
// with "text") until end of input and prints each one on its own line.
// With "shell" it reads one raw line and then hands "cat" to the shell, which must see the
// rest of stdin.
//   kit_probe microwave|hf [number|text|shell]
#include <string>

#include "console/console.h"

using kit::Ending;
using kit::EndProgram;
using kit::ExitStatus;
using kit::InputNumber;
using kit::InputText;
using kit::PrintNumber;
using kit::PrintText;
using kit::Profile;
using kit::ReadLine;
using kit::RunShellCommand;
using kit::StartConsole;

int main(int argc, char** argv) {
  const bool hf = argc > 1 && std::string(argv[1]) == "hf";
  const bool text = argc > 2 && std::string(argv[2]) == "text";
  const bool shell = argc > 2 && std::string(argv[2]) == "shell";
  StartConsole({"kit_probe", "KITPROBE", hf ? Profile::HighFrequency : Profile::Microwave});
  if (shell) {
    ReadLine(128);
    const int status = RunShellCommand("cat");
    PrintText("status", Ending::Stay);
    PrintNumber(static_cast<float>(status), Ending::EndLine);
    EndProgram(ExitStatus::Success);
  }
  for (;;) {
    if (text) {
      PrintText("[" + InputText() + "]", Ending::EndLine);
    } else {
      PrintNumber(InputNumber(), Ending::EndLine);
    }
  }
}
