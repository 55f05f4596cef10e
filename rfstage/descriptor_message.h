// One message on a SOCK_SEQPACKET socket with open descriptors passed along (SCM_RIGHTS): how
// the server hands a request's argument vector and descriptors to a worker.
#ifndef RFSTAGE_DESCRIPTOR_MESSAGE_H_
#define RFSTAGE_DESCRIPTOR_MESSAGE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace rfstage {

/// The most descriptors one message carries.
inline constexpr std::size_t kMostDescriptors = 4;

/// Sends `payload` with the `count` descriptors `fds`; false when it could not be sent whole.
bool SendWithDescriptors(int socket, std::string_view payload, const int* fds, std::size_t count);

/// What one message brought.
enum class Received {
  kMessage,  ///< a message (its descriptors open, close-on-exec)
  kEnd,      ///< the other end has closed
  kError,    ///< it could not be read
};

/// Waits for one message of at most `most` bytes: its bytes in `*payload`, its descriptors in
/// `fds` (up to kMostDescriptors) and their number in `*count`.
Received ReceiveWithDescriptors(int socket, std::size_t most, std::string* payload, int* fds,
                                std::size_t* count);

}  // namespace rfstage

#endif  // RFSTAGE_DESCRIPTOR_MESSAGE_H_
