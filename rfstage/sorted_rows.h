// The order of a sweep's rows by one quantity, for --sort. Only the key of each row and its
// place (the point and the row's number among the point's rows) are kept, 16 bytes a row (and
// a text key's bytes), never the rows: the points are computed again in the sorted order to
// write them, which gives the same rows, since every point is a fresh run of its own inputs.
#ifndef RFSTAGE_SORTED_ROWS_H_
#define RFSTAGE_SORTED_ROWS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rfstage/row.h"

namespace rfstage {

/// Where a row came from.
struct RowPlace {
  std::uint64_t point = 0;  ///< the index of the point in the grid
  std::uint32_t row = 0;    ///< the row's number among the rows of the point
};

/// The bytes --sort keeps for each row (besides the text of a text quantity).
inline constexpr std::size_t kSortBytesPerRow = 16;

/// The keys and places of the rows, then their sorted order: numbers by value, texts by
/// their bytes, largest first unless `rising`; rows with an empty key last; rows of equal
/// keys in the order they came.
class SortedRows {
 public:
  /// Keys of a column of `kind`.
  SortedRows(ColumnKind kind, bool rising) : kind_(kind), rising_(rising) {}
  /// The rows that follow are those of point `point`.
  void StartPoint(std::uint64_t point);
  /// The next row of the point, with the cell of the sort's quantity and whether the row is
  /// valid.
  void Add(const Cell& key, bool valid = true);
  /// Puts the rows in order; call once, after the last Add.
  void Sort();
  /// The number of rows.
  std::size_t size() const {
    return keyed_.size() + empty_.size() + invalid_keyed_.size() + invalid_empty_.size();
  }
  /// The place of the i-th row in the order (after Sort).
  RowPlace at(std::size_t i) const;

 private:
  struct Entry {
    std::uint64_t place;  // point << kRowBits | row
    std::uint64_t key;    // the value's bits, or a text's offset << kLengthBits | length
  };
  bool Less(const Entry& a, const Entry& b) const;

  ColumnKind kind_;
  bool rising_;
  std::uint64_t point_ = 0;
  std::uint32_t row_ = 0;
  std::vector<Entry> keyed_;
  std::vector<std::uint64_t> empty_;  // places of the rows with an empty key, in order
  std::vector<Entry> invalid_keyed_;  // the same of the rows that are not valid
  std::vector<std::uint64_t> invalid_empty_;
  std::string texts_;                 // the keys of a text column, one after another
};

}  // namespace rfstage

#endif  // RFSTAGE_SORTED_ROWS_H_
