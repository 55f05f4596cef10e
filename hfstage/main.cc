// hfstage: the HF power amplifier stage calculator.
#include "console/arguments.h"
#include "console/console.h"
#include "hfstage/dialogue.h"

int main(int argc, char** argv) {
  kit::HandleCommandLine(argc, argv,
                         {"hfstage",
                          "Computes the mode of a bipolar transistor in an HF power amplifier\n"
                          "stage at a given cut-off angle."});
  kit::StartConsole({"hfstage", "HFSTAGE", kit::Profile::HighFrequency});
  // The dialogue shows an arithmetic fault of the calculation itself, at its place on the
  // screen; nothing else can throw one.
  hfstage::RunDialogue();
  kit::EndProgram(kit::ExitStatus::Success);
}
