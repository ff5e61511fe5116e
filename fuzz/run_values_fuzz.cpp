// libFuzzer target for the two values of a run in progress, "ifrunning" and
// "timelimit": the whole input is the element's text.
//
// Besides "no crash, no hang, no sanitizer report", it checks that every
// text reads as one of the values or as misread: a text that is not misread
// is empty (the default) or names its value exactly, blanks and letter case
// aside; a misread one reads as the default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runs/if_running.h"
#include "engine/runs/time_limit.h"
#include "engine/text_utils.h"

namespace {

using namespace zarn;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckIfRunning(std::string_view text) {
  const TIfRunning rule = ReadIfRunning(text);
  const std::string word = AsciiUpperCase(Trim(text));
  Check(static_cast<std::size_t>(rule) < kIfRunningChoices.size());
  if (IsIfRunningMisread(text)) {
    Check(rule == TIfRunning::irParallel && !word.empty());
    for (const IfRunningChoice& choice : kIfRunningChoices) {
      Check(word != AsciiUpperCase(choice.word));
    }
  } else {
    Check(word.empty() ? rule == TIfRunning::irParallel
                       : word == AsciiUpperCase(IfRunningWord(rule)));
  }
}

// Whether the text is decimal digits for 1 to 43200, by another road than
// the reader's: the digits without their leading zeros, as a number.
bool NamesALimit(const std::string& digits, std::int32_t& minutes) {
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos || digits.size() - first > 5) return false;
  minutes = std::stoi(digits.substr(first));
  return minutes >= kTimeLimitMinMinutes && minutes <= kTimeLimitMaxMinutes;
}

void CheckTimeLimit(std::string_view text) {
  const std::optional<std::int32_t> limit = ReadTimeLimit(text);
  const std::string trimmed = Trim(text);
  std::int32_t minutes = 0;
  const bool names = NamesALimit(trimmed, minutes);
  Check(IsTimeLimitMisread(text) == (!trimmed.empty() && !names));
  Check(limit.has_value() == names);
  if (limit) {
    Check(*limit == minutes);
    Check(ReadTimeLimit(TimeLimitWord(*limit)) == limit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckIfRunning(text);
  CheckTimeLimit(text);
  return 0;
}
