#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scheduler/zarn_manage.h"

namespace zarn {

// Why the shell refused a launch, in Japanese, for ShellExecute's result
// codes (32 or less), from the engine's table of shell results; the system's
// own messages may not be Japanese.
std::wstring ShellRunErrorText(std::int32_t resultCode);

// The balloon's text for a check's failures: the first one named with its
// reason, a task's name in full, then how many more failed. At most maxChars
// UTF-16 units; a long first failure is cut, never the count. failures must
// not be empty.
std::wstring FailureBalloonText(const std::vector<TCheckFailure>& failures, std::size_t maxChars);

}  // namespace zarn
