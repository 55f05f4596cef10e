// mwstage: the microwave power amplifier stage calculator, common base or common emitter.
#include "console/console.h"
#include "mwstage/dialogue.h"

using namespace kit;

int main() {
  StartConsole({"mwstage", "MWSTAGE", Profile::Microwave});
  try {
    RunDialogue();
  } catch (const ArithmeticFault& fault) {
    RunTimeError(fault);
  }
  EndProgram(ExitStatus::Success);
}
