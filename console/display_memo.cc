#include "console/display_memo.h"

#include <bit>
#include <cstring>

namespace kit {

std::string_view DisplayMemo::Of(float x, Display display) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  // Fibonacci hashing: the top bits of bits × 2^32/φ spread neighbouring values apart.
  Slot& slot = slots_[(bits * 2654435769u) >> (32 - kSlotBits)];
  if (slot.size != 0 && slot.bits == bits) return {slot.text, slot.size};
  DisplayBuffer made{};
  const std::string_view text = display(x, made);
  slot.bits = bits;
  slot.size = static_cast<std::uint8_t>(text.size());
  // The whole buffer, whose text starts at its first byte: a copy of a size known here is
  // made without a call.
  std::memcpy(slot.text, made.bytes, sizeof made.bytes);
  return {slot.text, slot.size};
}

}  // namespace kit
