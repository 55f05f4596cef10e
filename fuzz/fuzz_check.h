// Properties of a fuzz target: a broken one stops the run with a message. In a libFuzzer
// build that is an abort (the fuzzer saves the input); in the corpus replay it is an
// exception, so that the replay goes on with the next input and names every failing one.
#ifndef FUZZ_FUZZ_CHECK_H_
#define FUZZ_FUZZ_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// What the replay catches when a property is broken.
struct FuzzFailed {
  std::string what;  ///< the property and the values involved
};

/// From now on a broken property throws FuzzFailed instead of aborting.
void ThrowOnFuzzFailure();

/// Reports a broken property and stops the input under test.
[[noreturn]] void FuzzFailure(const std::string& what);

/// Bytes as a C string literal ("12\x08" "3"), for messages.
std::string Shown(std::string_view bytes);

/// Checks a property of the input under test.
#define FUZZ_CHECK(condition, what)                                         \
  do {                                                                      \
    if (!(condition)) FuzzFailure(std::string(#condition) + ": " + (what)); \
  } while (0)

/// The entry point every target defines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#endif  // FUZZ_FUZZ_CHECK_H_
