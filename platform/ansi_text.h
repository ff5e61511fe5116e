#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// UTF-16 to the ANSI code page; characters it lacks become its default
// character.
std::string WideToAnsi(std::wstring_view text);

// Where the first character of text lies (its index in text) that the ANSI
// code page cannot hold as it is, without a look-alike; none when every
// character converts both ways unchanged.
std::optional<std::size_t> FirstCharNotInAnsi(std::wstring_view text);

// Text in the given code page (the ANSI one for AnsiToWide) to UTF-16.
std::wstring CodePageToWide(std::string_view text, std::uint32_t codePage);
std::wstring AnsiToWide(std::string_view text);

// A task's text (UTF-8, in full; engine/task_text.h) as the window's and the
// shell's UTF-16, and back: the window's and the launch's one conversion.
std::wstring WideOfTaskText(std::string_view text);
std::string TaskTextOfWide(std::wstring_view text);

// UTF-16 to the given code page, with the system's best-fit mapping.
std::string WideToCodePage(std::wstring_view text, std::uint32_t codePage);

// At most maxBytes bytes of ANSI text, never half of a double-byte character.
std::string CutAnsiText(const std::string& text, std::size_t maxBytes);
// A log line (ANSI, a task text's character the code page lacks written as
// "<U+00E9>") as UTF-16 with every such mark the character again.
std::wstring WideOfLogLine(std::string_view line);

// At most maxUnits UTF-16 units, never half of a surrogate pair.
std::wstring CutWideText(const std::wstring& text, std::size_t maxUnits);

// The system's message for an error code in the ANSI code page, without the
// line break the system ends it with.
std::string SystemErrorText(std::uint32_t code);

}  // namespace zarn
