// What the console kit makes of one typed line when stdin is not a terminal: the line as
// edited by the keys that stand in its bytes, which is what it echoes after the prompt and
// hands on. Written here from the kit's rules, not taken from its code.
#ifndef TESTS_RANDOM_SESSIONS_ECHO_MODEL_H_
#define TESTS_RANDOM_SESSIONS_ECHO_MODEL_H_

#include <cstddef>
#include <string>
#include <string_view>

/// The two ways a line is edited.
enum class Editing {
  Plain,   ///< mwstage and mwmult: Backspace/DEL delete, other control bytes but tab dropped
  Editor,  ///< hfstage: characters 32 to 126, Backspace/DEL and Left delete, Esc clears
};

/// The edited line, in CP866, of `raw` (the bytes between two line ends as typed in the
/// terminal's encoding; a CR at its end belongs to the line end), keeping `longest` chars.
std::string EditedLine(std::string_view raw, Editing editing, std::size_t longest);

#endif  // TESTS_RANDOM_SESSIONS_ECHO_MODEL_H_
