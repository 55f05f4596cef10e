/*
 * Judges the rows of a sweep's points, compares and merges the candidates that threads found, and
 * writes the winning rows. Rows go through RowJudge into a WorthSink, which gives one value per
 * point; Better ranks these into a GridBest per thread, and Merge joins them. A Tally of failures
 * travels along, so that an empty result can be explained at the end.
 */
#include "rfstage/best_point.h"

#include <cmath>

#include "rfstage/output_stream.h"
#include "rfstage/writers.h"

namespace rfstage {

namespace {

std::optional<double> NumberOf(const Cell& cell) {
  if (const float* x = std::get_if<float>(&cell)) return *x;
  if (const std::int64_t* n = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*n);
  return {};
}

}  // namespace

// On equal values the lower grid position wins, so the result doesn't depend on which thread
// finished first: 0.7 at point 100 replaces 0.7 at point 5000. A refined value, passed with its
// candidate's own point, must be strictly better to count.
bool Better(const Candidate& candidate, double value, std::uint64_t point, bool smallest) {
  if (!candidate.found) return true;
  if (value == candidate.value) return point < candidate.point;
  return smallest ? value < candidate.value : value > candidate.value;
}

// A leading sign is stripped before the lookup: "-PEX_W" seeks the smallest of PEX_W, "+eta" the
// largest of eta, as does plain "eta".
BestTarget TargetOf(const std::vector<Column>& columns, const std::string& best) {
  BestTarget target;
  std::string name = best;
  if (!name.empty() && (name.front() == '-' || name.front() == '+')) {
    target.smallest = name.front() == '-';
    name.erase(0, 1);
  }
  target.column = FindColumn(columns, name);
  target.valid_column = FindColumn(columns, "valid");
  return target;
}

std::optional<double> RowJudge::Worth(const Row& row) const {
  ++tally_->rows;
  bool met = filter_.Keep(row, &tally_->failed);
  const bool* valid = std::get_if<bool>(&row[static_cast<std::size_t>(target_.valid_column)]);
  // Checked even when a requirement has already failed, so one row can count under several causes.
  // The last counter belongs to `valid`, hence a tally one longer than the requirements.
  if (valid == nullptr || !*valid) {
    ++tally_->failed.back();
    met = false;
  }
  if (!met) return {};
  const std::optional<double> value = NumberOf(row[static_cast<std::size_t>(target_.column)]);
  // A NaN kept as the first candidate would never be replaced by a different value, since every
  // comparison with it is false.
  if (!value || std::isnan(*value)) return {};
  return value;
}

void WorthSink::Take(const Row& row) {
  const std::optional<double> value = judge_.Worth(row);
  if (!value) return;
  if (!best_ || (smallest_ ? *value < *best_ : *value > *best_)) best_ = value;
}

// Without a "--transistor" axis the defaults stand: axis -1 and one group, as with `overall`.
Groups GroupsOf(const std::vector<AxisShape>& axes, bool overall) {
  Groups groups;
  if (overall) return groups;
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (axes[i].option == "--transistor") {
      groups.axis = static_cast<int>(i);
      groups.count = axes[i].size;
    }
  }
  return groups;
}

// Both sides need the same number of groups and counters, as `whole` is indexed by the places of
// `part`.
void Merge(const GridBest& part, bool smallest, GridBest* whole) {
  for (std::size_t g = 0; g < part.best.size(); ++g) {
    const Candidate& c = part.best[g];
    if (c.found && Better(whole->best[g], c.value, c.point, smallest)) whole->best[g] = c;
  }
  for (std::size_t i = 0; i < part.tally.failed.size(); ++i) {
    whole->tally.failed[i] += part.tally.failed[i];
  }
  whole->tally.rows += part.tally.rows;
}

std::string NothingMetLine(const RowFilter& filter, const Tally& tally) {
  std::size_t most = tally.failed.size() - 1;  // `valid`, unless a requirement failed more
  // With counts {4, 9, 7} the start is 7 for `valid`, then 9 exceeds it and the second requirement
  // is named. A tie with `valid` stays with `valid`.
  for (std::size_t i = 0; i + 1 < tally.failed.size(); ++i) {
    if (tally.failed[i] > tally.failed[most]) most = i;
  }
  const std::string name =
      most < filter.requirements().size() ? filter.requirements()[most].text : "valid";
  return "--best: no point meets the requirements; failed most often: " + name + " (" +
         std::to_string(tally.failed[most]) + " of " + std::to_string(tally.rows) + " rows)";
}

std::vector<Column> BestColumns(const std::vector<Column>& columns) {
  std::vector<Column> all = columns;
  // The order must match RefinedRow, which appends the kind and then the count to each row.
  all.push_back({"best", ColumnKind::kText, {}});
  all.push_back({"points", ColumnKind::kWhole, {}});
  return all;
}

std::vector<std::pair<std::size_t, double>> MovesOf(const std::vector<std::size_t>& movable,
                                                    const std::vector<double>& x) {
  std::vector<std::pair<std::size_t, double>> moves;
  for (std::size_t i = 0; i < movable.size(); ++i) moves.emplace_back(movable[i], x[i]);
  return moves;
}

Status WriteBest(const std::vector<Column>& columns, const OutputOptions& options,
                 const std::vector<Row>& rows, const GridBest& found, const RowFilter& filter,
                 std::FILE* out) {
  // With no rows the writer below still runs and finishes, so the output is completed without any.
  if (rows.empty()) {
    SayOnStderr({NothingMetLine(filter, found.tally)});
  } else if (rows.size() < found.best.size()) {
    SayOnStderr({"--best: " + std::to_string(found.best.size() - rows.size()) + " of " +
                 std::to_string(found.best.size()) +
                 " transistors have no point that meets the requirements"});
  }
  OutputStream stream(out);
  const std::vector<Column> all = BestColumns(columns);
  {
    // The inner scope destroys the writer before Ended deals with the stream it writes to.
    const std::unique_ptr<Writer> writer =
        MakeWriter(options.format, all, &stream, options.choice.get());
    for (const Row& row : rows) writer->Write(row);
    writer->Finish();
  }
  return Ended(stream, out, nullptr, Ending::kDone);
}

}  // namespace rfstage
