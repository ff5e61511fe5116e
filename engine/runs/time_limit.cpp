/*
 * Reads a time limit as whole minutes within the two bounds. An empty text and an unreadable one
 * both give no limit; IsTimeLimitMisread tells them apart, and the describing functions word the
 * second case.
 */
#include "engine/runs/time_limit.h"

#include "engine/task_values.h"
#include "engine/text_utils.h"
#include "engine/words/japanese_values.h"

namespace zarn {

std::optional<std::int32_t> ReadTimeLimit(std::string_view text) {
  const std::string digits = Trim(text);
  if (digits.empty()) return std::nullopt;
  std::int32_t minutes = 0;
  for (const char c : digits) {
    // Refuses signs, points and inner blanks, so "+5" and "1 0" give no limit.
    if (c < '0' || c > '9') return std::nullopt;
    minutes = minutes * 10 + (c - '0');
    // Stops before any overflow: a value past the bound only grows.
    if (minutes > kTimeLimitMaxMinutes) return std::nullopt;
  }
  // The lower bound can be checked only after the last digit, since a number's first digits may be
  // below it. Leading zeros add nothing: "007" comes to 7.
  if (minutes < kTimeLimitMinMinutes) return std::nullopt;
  return minutes;
}

bool IsTimeLimitMisread(std::string_view text) {
  return !Trim(text).empty() && !ReadTimeLimit(text);
}

std::optional<std::string> MisreadTimeLimit(const TaskValueInfo&, std::string_view text) {
  if (!IsTimeLimitMisread(text)) return std::nullopt;
  return DescribeTimeLimitMisread(text);
}

std::string TimeLimitWord(std::int32_t minutes) { return std::to_string(minutes); }

std::string DescribeTimeLimitMisread(std::string_view text) {
  // Quotes the text as given, outer blanks included.
  return "timelimit \"" + std::string(text) + "\" is read as no limit (not whole minutes from " +
         TimeLimitWord(kTimeLimitMinMinutes) + " to " + TimeLimitWord(kTimeLimitMaxMinutes) + ")";
}

std::u16string DescribeTimeLimitMisreadInJapanese() {
  return u"実行時間の上限はなしとして読まれます（" + NumberText(kTimeLimitMinMinutes) + u"～" +
         NumberText(kTimeLimitMaxMinutes) + u"分の整数ではありません）";
}

}  // namespace zarn
