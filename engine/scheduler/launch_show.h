#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// How a task's launch shows the program's window: the task's "show" element.
enum class TLaunchShow { lsNormal, lsMinimized, lsHidden };

// What a "show" text reads as: "normal", "minimized" or "hidden" in any
// letter case, without outer blanks; anything else, and nothing, as normal.
TLaunchShow ReadLaunchShow(std::string_view text);
// Whether the text reads as something other than it says (it names none of
// the three); an empty text is the default and says nothing.
bool IsLaunchShowMisread(std::string_view text);
// The file's word for each: "normal", "minimized", "hidden".
const char* LaunchShowWord(TLaunchShow show);
// ShellExecute's show command: SW_SHOW (5), SW_SHOWMINNOACTIVE (7), SW_HIDE (0).
int ShowCommandOf(TLaunchShow show);
// The log's and zarncheck's words for a misread text:
// show "big" is read as "normal" (not normal, minimized or hidden).
std::string DescribeLaunchShowMisread(std::string_view text);

}  // namespace zarn
