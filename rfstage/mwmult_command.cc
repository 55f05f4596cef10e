// rfstage mwmult.
#include <limits>

#include "console/file_read.h"
#include "mwmult/parameter_reader.h"
#include "rfstage/commands.h"
#include "rfstage/mwmult_sweep.h"

namespace rfstage {

Status RunMwmult(const MwmultOptions& options, const CommonOptions& common) {
  MwmultInputs inputs;
  // The sets and the amplitude in the order given: --set options count one by one.
  std::size_t next_set = 0;
  bool amplitude_done = false;
  auto add_amplitude = [&]() {
    if (amplitude_done || !OptionGiven(options.order, "--amplitude")) return true;
    amplitude_done = true;
    MwmultAxis axis{kMwmultValues, Values(0.0f), "--amplitude"};
    if (!ReadValues("--amplitude", options.IN, &axis.values)) return false;
    inputs.axes.push_back(axis);
    return true;
  };
  auto add_set = [&]() {
    const std::string& text = options.sets[next_set++];
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const int index = MwmultValueIndex(name);
    if (equals == std::string::npos || index < 0) {
      ErrorLine("--set: \"" + text +
                "\" is not NAME=VALUES with NAME one of PN U0 FV N Q H U SG "
                "FG C1 C2 RB RA RK L1 L2 L3 IR T");
      return false;
    }
    MwmultAxis axis{index, Values(0.0f), "--set " + name};
    const bool whole = mwmult::kParameterNames[static_cast<std::size_t>(index)].integer != nullptr;
    if (!ReadValues("--set " + name, text.substr(equals + 1), &axis.values,
                    whole ? Numbers::kWhole : Numbers::kReal)) {
      return false;
    }
    for (const MwmultAxis& earlier : inputs.axes) {
      if (earlier.value == index) {
        ErrorLine("--set " + name + ": given twice");
        return false;
      }
    }
    inputs.axes.push_back(axis);
    return true;
  };
  for (const std::string& option : options.order) {
    if (option == "--set" && next_set < options.sets.size() && !add_set()) return Status::kUsage;
    if (option == "--amplitude" && !add_amplitude()) return Status::kUsage;
  }
  while (next_set < options.sets.size()) {
    if (!add_set()) return Status::kUsage;
  }
  if (!add_amplitude()) return Status::kUsage;

  if (!options.file.empty()) {
    // The dialogue's own bound: what mwmult reads, rfstage reads.
    const kit::FileText file = kit::ReadRegularFile(options.file, mwmult::kLongestParameterFile);
    if (file.status != kit::FileReadStatus::kRead) {
      ErrorLine("--file: " + options.file + ": " + file.reason);
      return Status::kFileError;
    }
    if (const auto fault = mwmult::ReadParameterGroup(file.text, &inputs.base)) {
      ErrorLine("--file: " + options.file + ":" + std::to_string(fault->line) + ": " + fault->what);
      return Status::kUsage;
    }
  }
  auto source = MwmultModes(std::move(inputs));
  return Finish(*source, common);
}

}  // namespace rfstage
