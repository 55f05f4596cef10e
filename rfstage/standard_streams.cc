#include "rfstage/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace rfstage {

void OpenStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    // The lowest free number is this one, as the lower ones are open by now.
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

}  // namespace rfstage
