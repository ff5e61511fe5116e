#include "engine/fields/field_parser.h"

#include <algorithm>

#include "engine/text_utils.h"

namespace zarn {

ValueRange ExpandRange(std::string_view piece) {
  const size_t dash = piece.find('-');
  if (dash == std::string_view::npos) {
    const std::int32_t value = StrToIntDef(piece, -1);
    return {value, value};
  }
  // GetPiece(0, '-', piece) and GetPiece(1, '-', piece); the rest is ignored.
  const std::string_view start = piece.substr(0, dash);
  std::string_view end = piece.substr(dash + 1);
  end = end.substr(0, end.find('-'));
  return {StrToIntDef(start, 0), StrToIntDef(end, 0)};
}

void ParseField(std::string_view text, std::span<std::uint8_t> slots, std::int32_t low,
                std::int32_t high) {
  if (slots.empty() || high < low) return;
  // Never address beyond the array, whatever bounds the caller gives.
  const std::int64_t top =
      std::min<std::int64_t>(high, static_cast<std::int64_t>(low) + slots.size() - 1);

  const std::string trimmed = Trim(text);
  if (trimmed == "*") {
    std::fill(slots.begin(), slots.end(), std::uint8_t{1});
    return;
  }
  std::fill(slots.begin(), slots.end(), std::uint8_t{0});

  // The pieces GetPiece(0 .. CountChar(trimmed, ','), ',', trimmed), taken in
  // one pass so that a text with many commas costs linear time.
  const std::string_view all(trimmed);
  size_t start = 0;
  for (;;) {
    const size_t comma = all.find(',', start);
    const std::string_view piece =
        all.substr(start, comma == std::string_view::npos ? all.size() - start : comma - start);
    const ValueRange range = ExpandRange(piece);
    const std::int64_t first = std::max<std::int64_t>(range.first, low);
    const std::int64_t last = std::min<std::int64_t>(range.last, top);
    for (std::int64_t value = first; value <= last; ++value) {
      slots[static_cast<size_t>(value - low)] = 1;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace zarn
