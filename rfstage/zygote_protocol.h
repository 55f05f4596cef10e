// What the server and its process starter say to each other: a request is one message of
// the argument vector (each word ended by a NUL byte) with four descriptors (standard output,
// standard error, the working directory, the request's channel); on the channel the starter
// answers with the child's pid (and a pidfd of it), later with its wait status.
#ifndef RFSTAGE_ZYGOTE_PROTOCOL_H_
#define RFSTAGE_ZYGOTE_PROTOCOL_H_

#include <string>
#include <vector>

namespace rfstage {

/// The largest argument vector sent to the starter, in bytes; a longer one is started as a
/// new program.
inline constexpr std::size_t kZygoteMaxPayload = 1 << 16;

/// The words of an argument vector as one message.
inline std::string ZygotePayload(const std::vector<std::string>& words) {
  std::string payload;
  for (const std::string& word : words) payload.append(word).push_back('\0');
  return payload;
}

/// The words of a message.
inline std::vector<std::string> ZygoteWords(const std::string& payload) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t end = payload.find('\0'); end != std::string::npos;
       start = end + 1, end = payload.find('\0', start)) {
    words.push_back(payload.substr(start, end - start));
  }
  return words;
}

/// The starter's loop on its end of the control socket; ends the process when the server
/// has gone and the children have ended.
[[noreturn]] void RunZygote(int control);

}  // namespace rfstage

#endif  // RFSTAGE_ZYGOTE_PROTOCOL_H_
