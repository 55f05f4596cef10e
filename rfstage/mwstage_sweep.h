// The mwstage command: the microwave amplifier stage at every point of a sweep, and the
// catalogue search.
#ifndef RFSTAGE_MWSTAGE_SWEEP_H_
#define RFSTAGE_MWSTAGE_SWEEP_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mwstage/core.h"
#include "rfstage/parts_file.h"
#include "rfstage/sweep.h"
#include "rfstage/sweep_run.h"
#include "rfstage/transistor_choice.h"

namespace rfstage {

/// A transistor of the mwstage command: a catalogue record or a part of the user's file.
struct MwTransistor {
  Choosable id;                           ///< its number and UTF-8 name
  mwstage::TransistorParameters numbers;  ///< its parameter set (U4 = U3 = 0)
};

/// The fields of an [[mwstage]] part, in the order of the parameter set.
std::span<const FieldRule> MwstageFields();

/// The catalogue's 18 records followed by the parts of the file.
std::vector<MwTransistor> MwstageTransistors(const std::vector<PartRecord>& parts);

/// The inputs of the command in the order they were given (the last varies fastest).
struct MwstageInputs {
  std::vector<std::size_t> transistors;  ///< chosen entries of the transistor list
  Values F{0.0f};                        ///< working frequency, Hz
  Values P1{0.0f};                       ///< output power, W
  std::optional<Values> U0;              ///< supply voltage, V; nothing: each record's own
  Values U4{0.0f};                       ///< base bias, V
  std::vector<std::string> order;        ///< "--transistor", "--freq", ... as given
};

/// The stage calculation at every point, one row each.
std::unique_ptr<PointSource> MwstageStages(std::vector<MwTransistor> transistors,
                                           MwstageInputs inputs);

/// The catalogue search at every point of F and P1, a row per listed record.
std::unique_ptr<PointSource> MwstageSearch(MwstageInputs inputs);

/// The catalogue (and the parts), a row per record with every field.
std::unique_ptr<PointSource> MwstageCatalogue(std::vector<MwTransistor> transistors);

}  // namespace rfstage

#endif  // RFSTAGE_MWSTAGE_SWEEP_H_
