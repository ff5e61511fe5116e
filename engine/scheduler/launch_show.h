#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// How a task's launch shows the program's window: the task's "show" value,
// whose words are kShowChoices (task_values.h), in this order.
enum class TLaunchShow { lsNormal, lsMinimized, lsHidden };

// What a "show" text reads as: "normal", "minimized" or "hidden" in any
// letter case, without outer blanks; anything else, and nothing, as normal.
TLaunchShow ReadLaunchShow(std::string_view text);
// Whether the text reads as something other than it says (it names none of
// the three); an empty text is the default and says nothing.
bool IsLaunchShowMisread(std::string_view text);
// The file's word for each.
const char* LaunchShowWord(TLaunchShow show);
// ShellExecute's show command: SW_SHOW (5), SW_SHOWMINNOACTIVE (7), SW_HIDE (0).
int ShowCommandOf(TLaunchShow show);

}  // namespace zarn
