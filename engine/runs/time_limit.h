#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// How long a run may go on before Zarn ends it: the task's "timelimit"
// element, in whole minutes, at most 30 days.
inline constexpr std::int32_t kTimeLimitMinMinutes = 1;
inline constexpr std::int32_t kTimeLimitMaxMinutes = 43200;

// What a "timelimit" text reads as: decimal digits without outer blanks
// (leading zeros allowed) naming 1 to 43200 minutes; anything else (no
// digits, a sign, a fraction, 0, too many minutes), and nothing, as no limit.
std::optional<std::int32_t> ReadTimeLimit(std::string_view text);
// Whether the text reads as something other than it says; an empty text is
// the default and says nothing.
bool IsTimeLimitMisread(std::string_view text);
// The file's text for a limit: "90".
std::string TimeLimitWord(std::int32_t minutes);
// The log's and zarncheck's words for a misread text:
// timelimit "0" is read as no limit (not whole minutes from 1 to 43200)
std::string DescribeTimeLimitMisread(std::string_view text);
// The same for the task list's note in Japanese.
std::u16string DescribeTimeLimitMisreadInJapanese();

}  // namespace zarn
