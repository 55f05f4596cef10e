// The hfstage programs of the sweep: the stage calculation, the catalogue search and the
// catalogue, each an adapter over the core and its table of quantities.
#ifndef RFSTAGE_HFSTAGE_SWEEP_H_
#define RFSTAGE_HFSTAGE_SWEEP_H_

#include <span>
#include <string>
#include <vector>

#include "hfstage/core.h"
#include "rfstage/parts_file.h"
#include "rfstage/sweep_run.h"
#include "rfstage/transistor_choice.h"
#include "rfstage/validity.h"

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

/// The stage calculation: a row per point.
class HfstageStages {
 public:
  /// A calculation's inputs and the transistor they came from.
  struct Inputs {
    hfstage::StageInputs core;   ///< a fresh run's inputs: the previous results all 0
    std::size_t transistor = 0;  ///< the entry of the transistor list
  };
  using Outcome = hfstage::StageOutcome;  ///< what the core gives

  /// The stage over these transistors.
  explicit HfstageStages(std::vector<HfTransistor> transistors);
  /// The columns of the rows.
  const std::vector<Column>& columns() const { return columns_; }
  /// The column of the core's input `i` (hfstage::InputQuantities()).
  static int InputColumn(std::size_t i);
  /// The axis of --transistor over these entries of the list.
  Axis<Inputs> TransistorAxis(std::vector<std::size_t> chosen) const;
  /// The calculation of one point.
  Outcome Calculate(Inputs& inputs) const { return hfstage::StageCalculation(inputs.core); }
  /// The row of one point.
  void Render(const Inputs& inputs, const Outcome& outcome, RowSink& sink) const;

 private:
  std::vector<HfTransistor> transistors_;
  std::vector<Column> columns_;
  Validity validity_;
};

/// The catalogue search: a row per record found at each point of F and P1.
class HfstageSearch {
 public:
  using Inputs = hfstage::StageInputs;  ///< F and P1 (the rest is not read)
  using Outcome = hfstage::SearchHits;  ///< the records found

  /// The search over the catalogue's records.
  HfstageSearch();
  /// The columns of the rows.
  const std::vector<Column>& columns() const { return columns_; }
  /// The column of the core's input `i` (F and P1 only).
  static int InputColumn(std::size_t i);
  /// The search at one point.
  Outcome Calculate(Inputs& inputs) const { return hfstage::SearchCatalogue(inputs.F, inputs.P1); }
  /// The rows of one point.
  void Render(const Inputs& inputs, const Outcome& outcome, RowSink& sink) const;

 private:
  std::vector<Column> columns_;
};

/// The catalogue and the parts, a row per record with every field.
class HfstageCatalogue {
 public:
  /// The entry of the list.
  struct Inputs {
    std::size_t transistor = 0;  ///< the entry
  };
  /// Nothing is calculated.
  struct Outcome {};

  /// The catalogue of these transistors.
  explicit HfstageCatalogue(std::vector<HfTransistor> transistors);
  /// The columns of the rows.
  const std::vector<Column>& columns() const { return columns_; }
  /// The axis over every entry.
  Axis<Inputs> EveryEntry() const;
  /// Nothing to calculate.
  Outcome Calculate(Inputs&) const { return {}; }
  /// The row of one entry.
  void Render(const Inputs& inputs, const Outcome& outcome, RowSink& sink) const;

 private:
  std::vector<HfTransistor> transistors_;
  std::vector<Column> columns_;
};

}  // namespace rfstage

#endif  // RFSTAGE_HFSTAGE_SWEEP_H_
