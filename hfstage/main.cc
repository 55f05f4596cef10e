// hfstage: the HF power amplifier stage calculator.
#include "console/console.h"
#include "hfstage/dialogue.h"

using namespace kit;

int main() {
  StartConsole({"hfstage", "HFSTAGE", Profile::HighFrequency});
  try {
    RunDialogue();
  } catch (const ArithmeticFault& fault) {
    RunTimeError(fault);
  }
  EndProgram(ExitStatus::Success);
}
