/*
 * Sorts rows by one key while holding just two 64-bit words for a row, plus the bytes of text
 * keys. The caller names a point with StartPoint, passes its rows to Add, calls Sort once at the
 * end and then reads places back with at. Rows fall into four groups read in a fixed order: valid
 * with a key, valid without, invalid with a key, invalid without. The groups without keys need no
 * sorting, as they are filled in arrival order.
 */
#include "rfstage/sorted_rows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace rfstage {

namespace {

// A place: the point in the high bits (10^12 points fit in 40), the row in the low ones.
constexpr int kRowBits = 24;
// A text key: its offset in the high bits, its length in the low ones.
constexpr int kLengthBits = 24;
static_assert(sizeof(std::uint64_t) * 2 == kSortBytesPerRow);

constexpr std::uint64_t Low(int bits) { return (std::uint64_t{1} << bits) - 1; }

// Numbers by value (-0 as 0), a NaN after every number.
bool NumberLess(float a, float b, bool rising) {
  // `rising` plays no part here, so NaN comes last in both directions. Two NaNs count as equal,
  // which keeps the ordering consistent, as std::sort requires.
  if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
  return rising ? a < b : b < a;
}

template <typename T>
bool ValueLess(T a, T b, bool rising) {
  return rising ? a < b : b < a;
}

}  // namespace

void SortedRows::StartPoint(std::uint64_t point) {
  // A larger index would lose its high bits when Add shifts it.
  if (point > Low(64 - kRowBits)) throw std::length_error("too many points to sort");
  point_ = point;
  row_ = 0;
}

void SortedRows::Add(const Cell& key, bool valid) {
  if (row_ > Low(kRowBits)) throw std::length_error("too many rows in a point to sort");
  // Point 3, row 5 becomes 3 * 16777216 + 5 = 50331653, so comparing places compares points first
  // and rows second.
  const std::uint64_t place = point_ << kRowBits | row_++;
  std::uint64_t bits = 0;
  if (const float* x = std::get_if<float>(&key)) {
    bits = std::bit_cast<std::uint32_t>(*x);
  } else if (const std::int64_t* n = std::get_if<std::int64_t>(&key)) {
    bits = static_cast<std::uint64_t>(*n);
  } else if (const bool* flag = std::get_if<bool>(&key)) {
    bits = *flag ? 1 : 0;
  } else if (const std::string* text = std::get_if<std::string>(&key)) {
    if (text->size() > Low(kLengthBits)) throw std::length_error("a text key is too long");
    // The offset is taken before the text is appended. Offsets stay good when texts_ grows and
    // moves its bytes, where pointers would not.
    bits = static_cast<std::uint64_t>(texts_.size()) << kLengthBits | text->size();
    texts_ += *text;
  } else {
    (valid ? empty_ : invalid_empty_).push_back(place);
    return;
  }
  (valid ? keyed_ : invalid_keyed_).push_back({place, bits});
}

bool SortedRows::Less(const Entry& a, const Entry& b) const {
  switch (kind_) {
    case ColumnKind::kNumber: {
      const auto x = std::bit_cast<float>(static_cast<std::uint32_t>(a.key));
      // The key is decoded by kind_ and not by the cell's own type, so the cells passed to Add
      // must match the column's kind.
      const auto y = std::bit_cast<float>(static_cast<std::uint32_t>(b.key));
      if (NumberLess(x, y, rising_)) return true;
      if (NumberLess(y, x, rising_)) return false;
      break;
    }
    case ColumnKind::kWhole:
    case ColumnKind::kFlag: {
      const auto x = static_cast<std::int64_t>(a.key);
      const auto y = static_cast<std::int64_t>(b.key);
      if (x != y) return ValueLess(x, y, rising_);
      break;
    }
    case ColumnKind::kText:
    case ColumnKind::kList: {
      const std::string_view all = texts_;
      const std::string_view x = all.substr(a.key >> kLengthBits, a.key & Low(kLengthBits));
      const std::string_view y = all.substr(b.key >> kLengthBits, b.key & Low(kLengthBits));
      if (x != y) return ValueLess(x, y, rising_);
      break;
    }
  }
  return a.place < b.place;  // equal keys: in the order the rows came
}

void SortedRows::Sort() {
  const auto less = [this](const Entry& a, const Entry& b) { return Less(a, b); };
  // std::sort is not stable; the comparison of places at the end of Less is what keeps equal keys
  // in order.
  std::sort(keyed_.begin(), keyed_.end(), less);
  std::sort(invalid_keyed_.begin(), invalid_keyed_.end(), less);
}

RowPlace SortedRows::at(std::size_t i) const {
  std::uint64_t place = 0;
  // A failed test takes that group's size off `i`: with 5 keyed and 2 empty rows, i = 6 becomes 1
  // and picks empty_[1]. `i` must be below size().
  if (i < keyed_.size()) {
    place = keyed_[i].place;
  } else if ((i -= keyed_.size()) < empty_.size()) {
    place = empty_[i];
  } else if ((i -= empty_.size()) < invalid_keyed_.size()) {
    place = invalid_keyed_[i].place;
  } else {
    place = invalid_empty_[i - invalid_keyed_.size()];
  }
  return {place >> kRowBits, static_cast<std::uint32_t>(place & Low(kRowBits))};
}

}  // namespace rfstage
