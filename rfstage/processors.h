// The processors this process may run on: the threads worth starting for work that keeps
// every one of them busy.
#ifndef RFSTAGE_PROCESSORS_H_
#define RFSTAGE_PROCESSORS_H_

namespace rfstage {

/// The processors of this process's affinity mask (taskset, a container's share), at least 1;
/// the machine's processors where the mask cannot be read.
int UsableProcessors();

}  // namespace rfstage

#endif  // RFSTAGE_PROCESSORS_H_
