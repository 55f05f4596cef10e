// rfstage mwstage and rfstage catalogue mwstage.
#include <utility>

#include "rfstage/commands.h"
#include "rfstage/mwstage_sweep.h"

namespace rfstage {

namespace {

// The catalogue and the parts of the file; false after an error line (status in *status).
bool LoadMwstageTransistors(const std::string& parts_file, std::vector<MwTransistor>* list,
                            Status* status) {
  std::vector<PartRecord> parts;
  if (!parts_file.empty()) {
    std::vector<std::string> reserved = {"all"};
    for (const MwTransistor& t : MwstageTransistors({})) reserved.push_back(t.id.name);
    PartsResult read = ReadParts(parts_file, "mwstage", MwstageFields(), reserved);
    if (read.fault != PartsFault::kNone) {
      ErrorLine("--parts: " + read.error);
      *status = read.fault == PartsFault::kUnreadable ? Status::kFileError : Status::kUsage;
      return false;
    }
    parts = std::move(read.records);
  }
  *list = MwstageTransistors(parts);
  return true;
}

}  // namespace

Status RunMwstage(const MwstageOptions& options, const CommonOptions& common) {
  MwstageInputs inputs;
  inputs.order = options.order;
  if (!ReadValues("--freq", options.F, &inputs.F) ||
      !ReadValues("--power", options.P1, &inputs.P1)) {
    return Status::kUsage;
  }
  if (options.search) {
    for (const char* option : {"--transistor", "--supply", "--bias", "--parts"}) {
      if (OptionGiven(options.order, option)) {
        ErrorLine(std::string(option) + ": the catalogue search takes only --freq and --power");
        return Status::kUsage;
      }
    }
    auto source = MwstageSearch(std::move(inputs));
    return Finish(*source, common);
  }
  if (options.transistor.empty()) {
    ErrorLine("--transistor: required (a catalogue number, a name, all), or give --search");
    return Status::kUsage;
  }
  // An option given with an empty value is refused, not taken as not given.
  if (OptionGiven(options.order, "--supply")) {
    Values U0{0.0f};
    if (!ReadValues("--supply", options.U0, &U0)) return Status::kUsage;
    inputs.U0 = U0;
  }
  if (OptionGiven(options.order, "--bias") && !ReadValues("--bias", options.U4, &inputs.U4)) {
    return Status::kUsage;
  }
  std::vector<MwTransistor> list;
  Status status = Status::kOk;
  if (!LoadMwstageTransistors(options.parts, &list, &status)) return status;
  std::vector<Choosable> ids;
  for (const MwTransistor& t : list) ids.push_back(t.id);
  std::string error;
  if (!ChooseTransistors(options.transistor, ids, &inputs.transistors, &error)) {
    ErrorLine(error);
    return Status::kUsage;
  }
  auto source = MwstageStages(std::move(list), std::move(inputs));
  return Finish(*source, common);
}

Status RunMwstageCatalogue(const std::string& parts, const CommonOptions& common) {
  std::vector<MwTransistor> list;
  Status status = Status::kOk;
  if (!LoadMwstageTransistors(parts, &list, &status)) return status;
  auto source = MwstageCatalogue(std::move(list));
  return Finish(*source, common);
}

}  // namespace rfstage
