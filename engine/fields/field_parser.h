#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zarn {

// Schedule field expressions: "*", numbers, ranges and comma
// lists, nothing else.

// The values one comma-list piece stands for: every integer from `first` to
// `last`, none when last < first.
struct ValueRange {
  std::int32_t first = 0;
  std::int32_t last = -1;

  bool empty() const { return last < first; }
  bool operator==(const ValueRange&) const = default;
};

// piece     := range | item
// range     := number-or-0 "-" number-or-0 [ "-" anything ]
// item      := number-or-minus-1          (a piece without "-")
// A piece with a "-" is a range from the text before the first "-" to the
// text between the first and the second "-", each by the number rule with 0
// for anything else; a piece without one is a single value, -1 when it is not
// a number. The range is not walked here, so its size never costs anything.
ValueRange ExpandRange(std::string_view piece);

// field := "*" | piece { "," piece }     (after trimming bytes 0 to 32)
// Parses one field text into `slots`, where slots[0] is the flag of value
// `low` and slots[high - low] the flag of `high`. "*" sets every slot;
// otherwise every slot is cleared and each piece sets the slots of its values
// that lie within low..high. Never fails, whatever the bytes or length of the
// text: a range is cut to the bounds before it is walked.
void ParseField(std::string_view text, std::span<std::uint8_t> slots, std::int32_t low,
                std::int32_t high);

}  // namespace zarn
