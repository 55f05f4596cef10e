#include "console/display_memo.h"

#include <bit>

namespace kit {

std::string_view DisplayMemo::Of(float x, Display display) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  // Fibonacci hashing: the top bits of bits × 2^32/φ spread neighbouring values apart.
  Slot& slot = slots_[(bits * 2654435769u) >> (32 - kSlotBits)];
  if (slot.size != 0 && slot.bits == bits) return {slot.text.bytes, slot.size};
  // Made in the slot itself: a copy of bytes just written piecewise would wait for them.
  const std::string_view text = display(x, slot.text);
  slot.bits = bits;
  slot.size = static_cast<std::uint8_t>(text.size());
  return text;
}

}  // namespace kit
