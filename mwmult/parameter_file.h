// The parameter file "INPUTP.PAR" in the current directory.
#ifndef MWMULT_PARAMETER_FILE_H_
#define MWMULT_PARAMETER_FILE_H_

#include <filesystem>
#include <optional>
#include <string>

namespace mwmult {

/// The name the file is looked up by.
inline constexpr const char* kParameterFileName = "INPUTP.PAR";

/// The entry of `folder` to open: the exact name if present, else the first entry whose name
/// equals it when ASCII letters are compared without case; nothing when there is none.
std::optional<std::string> FindParameterFile(const std::filesystem::path& folder);

/// Finds and reads the parameter file of the current directory into the run state's
/// parameter set; a missing file or an input error ends the program with its report.
void ReadParameterFile();

}  // namespace mwmult

#endif  // MWMULT_PARAMETER_FILE_H_
