// The screen's text waiting to be written: a plain buffer that grows by doubling.
//
// Most appends are a few bytes (a number, a label, a blank run); they are copied with a couple
// of word moves instead of a call of the library's copy, which costs more than the bytes do.
#ifndef CONSOLE_PENDING_TEXT_H_
#define CONSOLE_PENDING_TEXT_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace kit {

/// Bytes appended at the end, taken as a whole and cleared; the names are std::string's.
class PendingText {
 public:
  /// Appends `bytes`.
  void append(std::string_view bytes) {
    Reserve(bytes.size());
    CopyBytes(data_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  /// Appends `count` copies of `c`.
  void append(std::size_t count, char c) {
    if (count == 0) return;
    Reserve(count);
    std::memset(data_.get() + size_, c, count);
    size_ += count;
  }
  /// Appends `c`.
  void push_back(char c) {
    Reserve(1);
    data_[size_++] = c;
  }
  /// Makes room for `most` more bytes and returns where they go; Added() then takes the
  /// count actually written there.
  char* Room(std::size_t most) {
    Reserve(most);
    return data_.get() + size_;
  }
  /// Takes `count` bytes written at Room() as appended.
  void Added(std::size_t count) { size_ += count; }
  /// Copies `count` bytes with a few word moves (see CopyBytes).
  [[gnu::always_inline]] static void Copy(char* to, const char* from, std::size_t count) {
    CopyBytes(to, from, count);
  }
  /// The bytes appended since the last clear().
  operator std::string_view() const { return {data_.get(), size_}; }
  /// How many bytes are held.
  std::size_t size() const { return size_; }
  /// True when no byte is held.
  bool empty() const { return size_ == 0; }
  /// Forgets the bytes, keeping the room.
  void clear() { size_ = 0; }

 private:
  static constexpr std::size_t kFirstRoom = 4096;
  /// The bytes of the largest moves.
  static constexpr std::size_t kBlock = 32;

  /// Room for `more` bytes after those held.
  void Reserve(std::size_t more) {
    if (capacity_ - size_ < more) Grow(more);
  }

  /// Grows the room, by doubling, to hold `more` bytes after those held.
  [[gnu::noinline]] void Grow(std::size_t more) {
    std::size_t room = capacity_ == 0 ? kFirstRoom : capacity_;
    while (room - size_ < more) room *= 2;
    auto grown = std::make_unique_for_overwrite<char[]>(room);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = room;
  }

  /// Copies `count` bytes; up to 64 with two overlapping moves of 32 bytes, of two words, of a
  /// word or of half a word (a report's label is some 30 to 60 bytes).
  [[gnu::always_inline]] static void CopyBytes(char* to, const char* from, std::size_t count) {
    if (count > 32 && count <= 64) {
      std::memcpy(to, from, kBlock);  // a copy of a size known here: moves, no call
      std::memcpy(to + count - kBlock, from + count - kBlock, kBlock);
    } else if (count > 16 && count <= 32) {
      Move<std::uint64_t>(to, from);
      Move<std::uint64_t>(to + 8, from + 8);
      Move<std::uint64_t>(to + count - 16, from + count - 16);
      Move<std::uint64_t>(to + count - 8, from + count - 8);
    } else if (count >= 8 && count <= 16) {
      Move<std::uint64_t>(to, from);
      Move<std::uint64_t>(to + count - 8, from + count - 8);
    } else if (count >= 4 && count < 8) {
      Move<std::uint32_t>(to, from);
      Move<std::uint32_t>(to + count - 4, from + count - 4);
    } else if (count < 4) {
      for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
    } else {
      std::memcpy(to, from, count);
    }
  }

  /// Moves one unit of type Word from `from` to `to`, neither of them aligned.
  template <class Word>
  static void Move(char* to, const char* from) {
    Word word;
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace kit

#endif  // CONSOLE_PENDING_TEXT_H_
