#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/file/schedule_text_decoding.h"
#include "engine/system.h"

namespace zarn {

// How a value typed in the ANSI code page is written into a schedule file so
// that the reader reads it back as it is. Both take text that the encoding
// can hold (see UnwritableCharacter).

// An element's content, in the file's encoding: the text with "&", "<" and
// ">" escaped, or a CDATA section when the reader's normalising would change
// it (outer or repeated blanks, tabs, line breaks; an empty value whose
// element the reader would skip when emptyReadsAsDefault). None when only a
// CDATA section would keep the value and it holds "]]>", which ends one.
std::optional<std::string> ElementContentMarkup(ISystem& system, TScheduleEncoding encoding,
                                                std::string_view value, bool emptyReadsAsDefault);

// An attribute value to go between double quotes, in the file's encoding:
// quotes and markup escaped, and tabs and line breaks (which the reader turns
// into spaces) written as character references.
std::string AttributeValueMarkup(ISystem& system, TScheduleEncoding encoding, std::string_view value);

}  // namespace zarn
