/*
 * Passes a payload together with open file descriptors over a socket, using SCM_RIGHTS control
 * messages. The sender packs the descriptors into one control header and the receiver unpacks that
 * header, both within kMostDescriptors.
 */
#include "rfstage/descriptor_message.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rfstage {

bool SendWithDescriptors(int socket, std::string_view payload, const int* fds, std::size_t count) {
  count = std::min(count, kMostDescriptors);
  iovec data = {const_cast<char*>(payload.data()), payload.size()};
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int) * kMostDescriptors)] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  if (count > 0) {
    message.msg_control = space;
    // CMSG_SPACE includes the trailing padding the buffer needs, whereas cmsg_len below must leave
    // it out.
    message.msg_controllen = CMSG_SPACE(sizeof(int) * count);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * count);
    std::memcpy(CMSG_DATA(header), fds, sizeof(int) * count);
  }
  ssize_t sent = -1;
  // Retries when a signal interrupts the call; MSG_NOSIGNAL turns a closed peer into an error
  // instead of SIGPIPE.
  while ((sent = sendmsg(socket, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
  // A partial send counts as failure.
  return sent == static_cast<ssize_t>(payload.size());
}

Received ReceiveWithDescriptors(int socket, std::size_t most, std::string* payload, int* fds,
                                std::size_t* count) {
  payload->resize(most);
  iovec data = {payload->data(), payload->size()};
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int) * kMostDescriptors)];
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = space;
  message.msg_controllen = sizeof space;
  ssize_t n = -1;
  // Received descriptors are marked close-on-exec from the start.
  while ((n = recvmsg(socket, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
  }
  *count = 0;
  if (n < 0) return Received::kError;
  // Zero bytes mean the end only if no control data came along.
  if (n == 0 && message.msg_controllen == 0) return Received::kEnd;
  payload->resize(static_cast<std::size_t>(n));
  const cmsghdr* header = CMSG_FIRSTHDR(&message);
  // The caller's fds needs room for kMostDescriptors entries.
  if (header != nullptr && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
    *count = std::min((header->cmsg_len - CMSG_LEN(0)) / sizeof(int), kMostDescriptors);
    std::memcpy(fds, CMSG_DATA(header), sizeof(int) * *count);
  }
  return Received::kMessage;
}

}  // namespace rfstage
