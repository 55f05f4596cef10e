// The hfstage command: the HF amplifier stage at every point of a sweep, and the catalogue
// search.
#ifndef RFSTAGE_HFSTAGE_SWEEP_H_
#define RFSTAGE_HFSTAGE_SWEEP_H_

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hfstage/core.h"
#include "rfstage/parts_file.h"
#include "rfstage/sweep.h"
#include "rfstage/sweep_run.h"
#include "rfstage/transistor_choice.h"

namespace rfstage {

/// A transistor of the hfstage command: a catalogue record or a part of the user's file.
struct HfTransistor {
  Choosable id;                       ///< its number and UTF-8 name
  std::string title;                  ///< its title in CP866, as the calculation takes it
  hfstage::TransistorValues numbers;  ///< its twenty values
};

/// The fields of an [[hfstage]] part, in the order of a catalogue record.
std::span<const FieldRule> HfstageFields();

/// The catalogue's 8 records followed by the parts of the file.
std::vector<HfTransistor> HfstageTransistors(const std::vector<PartRecord>& parts);

/// The UTF-8 lines of limit check `check` (1 to 6), joined by a blank.
std::string LimitCheckText(hfstage::LimitCheck check);

/// The inputs of the command in the order they were given (the last varies fastest).
struct HfstageInputs {
  std::vector<std::size_t> transistors;  ///< chosen entries of the transistor list
  Values F{0.0f};                        ///< working frequency, Hz
  Values P1{0.0f};                       ///< output power, W
  Values T{0.0f};                        ///< cut-off angle, degrees
  std::optional<Values> E;               ///< supply voltage, V; nothing: each record's own
  std::optional<Values> C;               ///< emitter capacitance, F; nothing: the record's
  std::vector<std::string> order;        ///< "--transistor", "--freq", ... as given
};

/// The stage calculation at every point, one row each.
std::unique_ptr<PointSource> HfstageStages(std::vector<HfTransistor> transistors,
                                           HfstageInputs inputs);

/// The catalogue search at every point of F and P1, a row per record found.
std::unique_ptr<PointSource> HfstageSearch(HfstageInputs inputs);

/// The catalogue (and the parts), a row per record with every field.
std::unique_ptr<PointSource> HfstageCatalogue(std::vector<HfTransistor> transistors);

}  // namespace rfstage

#endif  // RFSTAGE_HFSTAGE_SWEEP_H_
