// The displays of the values shown lately, kept so that a value shown again is not rounded
// again: a dialogue shows the same quantities over and over (the parameter review lists the
// whole parameter set after every change of one of them).
#ifndef CONSOLE_DISPLAY_MEMO_H_
#define CONSOLE_DISPLAY_MEMO_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "console/number_display.h"

namespace kit {

/// The last displays of one kind, in slots chosen by the value's bits.
class DisplayMemo {
 public:
  /// A display function: writes the display of x into the buffer and returns it.
  using Display = std::string_view (*)(float x, DisplayBuffer& out);

  /// The display `display` makes of x: from the memo when x (the same bits, so +0 and -0
  /// apart) was the last value of its slot, else made now and kept.
  std::string_view Of(float x, Display display);

 private:
  static constexpr int kSlotBits = 6;  ///< 64 slots: a listing and a report fit
  struct Slot {
    std::uint32_t bits = 0;
    std::uint8_t size = 0;  ///< 0: empty (no display is empty)
    DisplayBuffer text;     ///< the display, made in place
  };
  std::array<Slot, 1 << kSlotBits> slots_{};
};

}  // namespace kit

#endif  // CONSOLE_DISPLAY_MEMO_H_
