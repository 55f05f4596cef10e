// mwstage: the microwave power amplifier stage calculator, common base or common emitter.
#include "console/arguments.h"
#include "console/console.h"
#include "mwstage/dialogue.h"

int main(int argc, char** argv) {
  kit::HandleCommandLine(argc, argv,
                         {"mwstage",
                          "Computes the mode of a bipolar transistor in a microwave power\n"
                          "amplifier stage, common base or common emitter."});
  kit::StartConsole({"mwstage", "MWSTAGE", kit::Profile::Microwave});
  // The calculations return their faults as values and the dialogue shows them; the net
  // only catches a fault of a store outside them.
  try {
    mwstage::RunDialogue();
  } catch (const kit::ArithmeticFault& fault) {
    kit::RunTimeError(fault);
  }
  kit::EndProgram(kit::ExitStatus::Success);
}
