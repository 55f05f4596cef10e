// mwstage: the microwave power amplifier stage calculator, common base or common emitter.
#include "console/console.h"
#include "mwstage/dialogue.h"

int main() {
  StartConsole({"mwstage", "MWSTAGE", Profile::Microwave});
  RunDialogue();
  EndProgram(ExitStatus::Success);
}
