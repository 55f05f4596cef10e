// A minimal program over the console kit for its end-to-end tests: reads numbers (or texts
// with "text") until end of input and prints each one on its own line.
//   kit_probe microwave|hf [number|text]
#include <string>

#include "console/console.h"

int main(int argc, char** argv) {
  const bool hf = argc > 1 && std::string(argv[1]) == "hf";
  const bool text = argc > 2 && std::string(argv[2]) == "text";
  StartConsole({"kit_probe", "KITPROBE", hf ? Profile::HighFrequency : Profile::Microwave});
  for (;;) {
    if (text) {
      PrintText("[" + InputText() + "]", Ending::EndLine);
    } else {
      PrintNumber(InputNumber(), Ending::EndLine);
    }
  }
}
