// rfstage hfstage and rfstage catalogue hfstage.
#include <utility>

#include "rfstage/commands.h"
#include "rfstage/hfstage_sweep.h"

namespace rfstage {

namespace {

// The catalogue and the parts of the file; false after an error line (status in *status).
bool LoadHfstageTransistors(const std::string& parts_file, std::vector<HfTransistor>* list,
                            Status* status) {
  std::vector<PartRecord> parts;
  if (!parts_file.empty()) {
    std::vector<std::string> reserved = {"all"};
    for (const HfTransistor& t : HfstageTransistors({})) reserved.push_back(t.id.name);
    PartsResult read = ReadParts(parts_file, "hfstage", HfstageFields(), reserved);
    if (read.fault != PartsFault::kNone) {
      ErrorLine("--parts: " + read.error);
      *status = read.fault == PartsFault::kUnreadable ? Status::kFileError : Status::kUsage;
      return false;
    }
    parts = std::move(read.records);
  }
  *list = HfstageTransistors(parts);
  return true;
}

}  // namespace

Status RunHfstage(const HfstageOptions& options, const CommonOptions& common) {
  HfstageInputs inputs;
  inputs.order = options.order;
  if (!ReadValues("--freq", options.F, &inputs.F) ||
      !ReadValues("--power", options.P1, &inputs.P1)) {
    return Status::kUsage;
  }
  if (options.search) {
    for (const char* option : {"--transistor", "--angle", "--supply", "--capacitance", "--parts"}) {
      if (OptionGiven(options.order, option)) {
        ErrorLine(std::string(option) + ": the catalogue search takes only --freq and --power");
        return Status::kUsage;
      }
    }
    auto source = HfstageSearch(std::move(inputs));
    return Finish(*source, common);
  }
  if (options.transistor.empty()) {
    ErrorLine("--transistor: required (a catalogue number, a name, all), or give --search");
    return Status::kUsage;
  }
  // An option given with an empty value is refused, not taken as not given.
  if (!OptionGiven(options.order, "--angle")) {
    ErrorLine("--angle: required (the cut-off angle in degrees, 90 for class B)");
    return Status::kUsage;
  }
  if (!ReadValues("--angle", options.T, &inputs.T)) return Status::kUsage;
  if (OptionGiven(options.order, "--supply")) {
    Values E{0.0f};
    if (!ReadValues("--supply", options.E, &E)) return Status::kUsage;
    inputs.E = E;
  }
  if (OptionGiven(options.order, "--capacitance")) {
    Values C{0.0f};
    if (!ReadValues("--capacitance", options.C, &C)) return Status::kUsage;
    inputs.C = C;
  }
  std::vector<HfTransistor> list;
  Status status = Status::kOk;
  if (!LoadHfstageTransistors(options.parts, &list, &status)) return status;
  std::vector<Choosable> ids;
  for (const HfTransistor& t : list) ids.push_back(t.id);
  std::string error;
  if (!ChooseTransistors(options.transistor, ids, &inputs.transistors, &error)) {
    ErrorLine(error);
    return Status::kUsage;
  }
  auto source = HfstageStages(std::move(list), std::move(inputs));
  return Finish(*source, common);
}

Status RunHfstageCatalogue(const std::string& parts, const CommonOptions& common) {
  std::vector<HfTransistor> list;
  Status status = Status::kOk;
  if (!LoadHfstageTransistors(parts, &list, &status)) return status;
  auto source = HfstageCatalogue(std::move(list));
  return Finish(*source, common);
}

}  // namespace rfstage
