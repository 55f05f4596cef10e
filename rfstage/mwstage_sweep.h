// The mwstage programs of the sweep: the stage calculation, the catalogue search and the
// catalogue, each an adapter over the core and its table of quantities.
#ifndef RFSTAGE_MWSTAGE_SWEEP_H_
#define RFSTAGE_MWSTAGE_SWEEP_H_

#include <span>
#include <string>
#include <vector>

#include "mwstage/core.h"
#include "rfstage/parts_file.h"
#include "rfstage/sweep_run.h"
#include "rfstage/transistor_choice.h"
#include "rfstage/validity.h"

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

/// The stage calculation: a row per point.
class MwstageStages {
 public:
  /// A calculation's inputs and the transistor they came from.
  struct Inputs {
    mwstage::StageInputs core;   ///< a fresh run's inputs: PI 3.141593, RL = γ1 = 0
    std::size_t transistor = 0;  ///< the entry of the transistor list
  };
  using Outcome = mwstage::StageOutcome;  ///< what the core gives

  /// The stage over these transistors.
  explicit MwstageStages(std::vector<MwTransistor> transistors);
  /// The columns of the rows.
  const std::vector<Column>& columns() const { return columns_; }
  /// The column of the core's input `i` (mwstage::InputQuantities()).
  static int InputColumn(std::size_t i);
  /// The axis of --transistor over these entries of the list.
  Axis<Inputs> TransistorAxis(std::vector<std::size_t> chosen) const;
  /// The calculation of one point.
  Outcome Calculate(Inputs& inputs) const { return mwstage::StageCalculation(inputs.core); }
  /// The row of one point.
  void Render(const Inputs& inputs, const Outcome& outcome, RowSink& sink) const;

 private:
  std::vector<MwTransistor> transistors_;
  std::vector<Column> columns_;
  Validity validity_;
};

/// The catalogue search: a row per listed record at each point of F and P1.
class MwstageSearch {
 public:
  using Inputs = mwstage::StageInputs;     ///< F and P1 (the rest is not read)
  using Outcome = mwstage::SearchOutcome;  ///< the listed records, or a fault

  /// The search over the catalogue's records.
  MwstageSearch();
  /// The columns of the rows.
  const std::vector<Column>& columns() const { return columns_; }
  /// The column of the core's input `i` (F and P1 only).
  static int InputColumn(std::size_t i);
  /// The search at one point, as in a fresh run.
  Outcome Calculate(Inputs& inputs) const;
  /// The rows of one point.
  void Render(const Inputs& inputs, const Outcome& outcome, RowSink& sink) const;

 private:
  std::vector<Column> columns_;
  std::vector<mwstage::TransistorParameters> records_;
};

/// The catalogue and the parts, a row per record with every field.
class MwstageCatalogue {
 public:
  /// The entry of the list.
  struct Inputs {
    std::size_t transistor = 0;  ///< the entry
  };
  /// Nothing is calculated.
  struct Outcome {};

  /// The catalogue of these transistors.
  explicit MwstageCatalogue(std::vector<MwTransistor> transistors);
  /// The columns of the rows.
  const std::vector<Column>& columns() const { return columns_; }
  /// The axis over every entry.
  Axis<Inputs> EveryEntry() const;
  /// Nothing to calculate.
  Outcome Calculate(Inputs&) const { return {}; }
  /// The row of one entry.
  void Render(const Inputs& inputs, const Outcome& outcome, RowSink& sink) const;

 private:
  std::vector<MwTransistor> transistors_;
  std::vector<Column> columns_;
};

}  // namespace rfstage

#endif  // RFSTAGE_MWSTAGE_SWEEP_H_
