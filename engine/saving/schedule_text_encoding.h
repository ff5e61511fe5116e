#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/file/schedule_text_decoding.h"
#include "engine/system.h"

namespace zarn {

// A task text (UTF-8) as a schedule file in that encoding holds it: the
// reverse of DecodeScheduleText. A character the encoding cannot hold comes
// out as something else ("?"); UnwritableCharacter finds it first.
std::string EncodeScheduleText(ISystem& system, TScheduleEncoding encoding, std::string_view text);

// The first character of text (its UTF-8 bytes) that the encoding cannot
// hold or that does not read back as itself, or a zero byte (the reader
// stops at one); none when the whole text reads back as it is.
std::optional<std::string> UnwritableCharacter(ISystem& system, TScheduleEncoding encoding,
                                               std::string_view text);

}  // namespace zarn
