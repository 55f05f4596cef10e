// rfstage: the three stage calculations from the command line.
#include <new>

#include "rfstage/cli.h"
#include "rfstage/error_line.h"

int main(int argc, char** argv) {
  try {
    return rfstage::Main(argc, argv);
  } catch (const std::bad_alloc&) {
    rfstage::OutOfMemoryLine();  // wherever it came from: one line, the status of a failure
    return 1;
  }
}
