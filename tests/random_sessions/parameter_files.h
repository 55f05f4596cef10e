// Random parameter files for mwmult: well-formed groups from realistic transistors with
// edge values mixed in, spelled in every way the format allows, and files broken on purpose
// (a mutated byte, a cut, binary noise, the wrong encoding, a directory in its place).
#ifndef TESTS_RANDOM_SESSIONS_PARAMETER_FILES_H_
#define TESTS_RANDOM_SESSIONS_PARAMETER_FILES_H_

#include <string>

#include "tests/random_sessions/dice.h"

/// What stands in the working directory under the parameter file's name.
enum class FileKind {
  Regular,    ///< a file with `contents`
  Missing,    ///< nothing at all
  Directory,  ///< a directory of that name
};

/// The parameter file of one session.
struct ParameterFile {
  FileKind kind = FileKind::Regular;  ///< what is there
  std::string name = "INPUTP.PAR";    ///< its name (the case of the letters may differ)
  std::string contents;               ///< the bytes of a regular file
};

/// A random parameter file.
ParameterFile RandomParameterFile(Dice& dice);

/// A value text for a real parameter: `typical` itself, or with probability `oddity` a
/// value near it, any number or text.
std::string RealValue(Dice& dice, double typical, double oddity);

#endif  // TESTS_RANDOM_SESSIONS_PARAMETER_FILES_H_
