// What the server and its process starter say to each other: a request is one message of
// what it asks for (a byte) and the argument vector (each word ended by a NUL byte) with four
// descriptors (standard output, standard error, the working directory, the request's channel),
// or of a worker's byte alone with two (the worker's socket, its channel); on the channel the
// starter answers with the child's pid (and a pidfd of it), later with its wait status. What
// the server and a worker say to each other on the worker's socket.
#ifndef RFSTAGE_ZYGOTE_PROTOCOL_H_
#define RFSTAGE_ZYGOTE_PROTOCOL_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace rfstage {

/// The largest argument vector sent to the starter, in bytes; a longer one is started as a
/// new program.
inline constexpr std::size_t kZygoteMaxPayload = 1 << 16;

/// What a message to the starter asks for, its first byte: a child for one run (with four
/// descriptors) or a worker (with two: its socket and its channel).
enum class StarterAsk : char {
  kRun = 'R',     ///< a child that runs one argument vector and ends
  kWorker = 'W',  ///< a worker that runs the requests sent on its socket, one after another
};

/// The words of an argument vector as one message.
inline std::string ZygotePayload(const std::vector<std::string>& words) {
  std::string payload;
  for (const std::string& word : words) payload.append(word).push_back('\0');
  return payload;
}

/// What a worker answers on its socket once a request has ended (its output closed).
struct WorkerReply {
  int exit_status = 0;  ///< what rfstage's Main returned
  int retiring = 0;     ///< nonzero: it ends now and takes no other request
};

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

/// Runs rfstage's Main with the words of a request's message as argv[1...] (argv[0]
/// "rfstage") and gives its exit status; running out of memory anywhere is its one error
/// line and the status of a failure. Used by a starter's child and by a worker alike.
int RunMainOf(const std::string& payload);

/// The starter's loop on its end of the control socket; ends the process when the server
/// has gone and the children have ended.
[[noreturn]] void RunZygote(int control);

/// A worker's loop, in a child of the starter `starter`, on its end of the socket `work`:
/// each message is an argument vector with three descriptors (standard output, standard error,
/// the working directory); it runs rfstage's Main with them as a new child would, closes them,
/// puts its streams and signals back as they were and answers with a WorkerReply. It ends when
/// the server closes the socket, when the starter ends, or after a request it retires after.
[[noreturn]] void RunWorker(int work, pid_t starter);

}  // namespace rfstage

#endif  // RFSTAGE_ZYGOTE_PROTOCOL_H_
