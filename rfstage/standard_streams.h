// The three standard descriptors made sure of at the start, as a careful Unix tool does: a
// file opened later (a pipe to gnuplot, a temporary file) must never become stdin, stdout or
// stderr by taking a closed one's number.
#ifndef RFSTAGE_STANDARD_STREAMS_H_
#define RFSTAGE_STANDARD_STREAMS_H_

namespace rfstage {

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed: write-only for stdin,
/// read-only for stdout and stderr, so that using one fails as it would have when closed
/// (a plot to a closed stdout is still an error) while its number stays taken.
void OpenStandardStreams();

}  // namespace rfstage

#endif  // RFSTAGE_STANDARD_STREAMS_H_
