// rfstage: the three stage calculations from the command line.
#include "rfstage/cli.h"

int main(int argc, char** argv) { return rfstage::Main(argc, argv); }
