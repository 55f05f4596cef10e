/*
 * Wraps the parts reader and the --transistor parser so that a subcommand gets one Status, its
 * message naming the option at fault.
 */
#include "rfstage/transistor_list.h"

#include <utility>

#include "rfstage/error_line.h"

namespace rfstage {

Status LoadParts(const std::string& path, std::string_view section,
                 std::span<const FieldRule> fields, const std::vector<Choosable>& catalogue,
                 std::vector<PartRecord>* parts) {
  // Cleared before any return, so an empty path or a failed read leaves no old records.
  parts->clear();
  if (path.empty()) return Status::Ok();
  std::vector<std::string> reserved = {"all"};
  for (const Choosable& id : catalogue) reserved.push_back(id.name);
  PartsResult read = ReadParts(path, section, fields, reserved);
  if (read.fault == PartsFault::kUnreadable) return Status::FileError("--parts: " + read.error);
  if (read.fault != PartsFault::kNone) return Status::Usage("--parts: " + read.error);
  *parts = std::move(read.records);
  return Status::Ok();
}

Status Choose(const std::string& text, const std::vector<Choosable>& list, std::string_view program,
              std::vector<std::size_t>* chosen) {
  std::string error;
  std::vector<std::string> notes;
  // Notes are printed only when the whole list is accepted: in "2T919B,xyz" an unknown xyz drops
  // the note for 2T919B.
  if (ChooseTransistors(text, list, chosen, &error, &notes)) {
    for (const std::string& note : notes) ErrorLine(note);  // a name read loosely, on stderr
    return Status::Ok();
  }
  // Text of only commas and blanks, such as " , ", names nothing to look up, so it gets no hint.
  if (text.find_first_not_of(", ") != std::string::npos) {
    error += " (rfstage catalogue " + std::string(program) + " lists them)";
  }
  return Status::Usage(error);
}

}  // namespace rfstage
