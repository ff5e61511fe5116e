/*
 * Converts task text to a schedule file's encoding and finds what would be lost on the way. The
 * two Japanese encodings are reached through the ANSI code page, and a loss shows when encoded
 * text is decoded again and compared with the original.
 */
#include "engine/saving/schedule_text_encoding.h"

#include "engine/file/jconvert.h"
#include "engine/task_text.h"

namespace zarn {
namespace {

bool ReadsBack(ISystem& system, TScheduleEncoding encoding, std::string_view text) {
  return DecodeScheduleText(system, encoding, EncodeScheduleText(system, encoding, text)) == text;
}

}  // namespace

std::string EncodeScheduleText(ISystem& system, TScheduleEncoding encoding, std::string_view text) {
  switch (encoding) {
    case seUtf8:
      return std::string(text);
    case seIso2022Jp:
      return ShiftJisToIso2022Jp(TaskTextToAnsi(system, text));
    case seEucJp:
      return ShiftJisToEucJp(TaskTextToAnsi(system, text));
    // ANSI leaves the switch for the return below, which also serves a value outside the
    // enumeration.
    case seAnsi:
      break;
  }
  return TaskTextToAnsi(system, text);
}

std::optional<std::string> UnwritableCharacter(ISystem& system, TScheduleEncoding encoding,
                                               std::string_view text) {
  const bool hasZero = text.find('\0') != std::string_view::npos;
  // The whole text is tried first, so the slower search by character runs only once something is
  // known to fail.
  if (!hasZero && ReadsBack(system, encoding, text)) return std::nullopt;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // One UTF-8 character: its lead byte and the continuation bytes after it.
    size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    const std::string_view character = text.substr(i, length);
    if (byte == 0 || !ReadsBack(system, encoding, character)) return std::string(character);
    i += length;
  }
  // Each character reads back alone but not together.
  return std::string(text);
}

}  // namespace zarn
