// hfstage: the HF power amplifier stage calculator.
#include "console/console.h"
#include "hfstage/dialogue.h"

int main() {
  StartConsole({"hfstage", "HFSTAGE", Profile::HighFrequency});
  RunDialogue();
  EndProgram(ExitStatus::Success);
}
