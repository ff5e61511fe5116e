/*
 * Turns the schedule file's show text into a TLaunchShow, and that into its word or the Windows
 * show command. Enum values serve as indexes into kShowChoices, so both must keep the same order.
 */
#include "engine/scheduler/launch_show.h"

#include "engine/task_values.h"

namespace zarn {

static_assert(kShowChoices.size() == 3 && static_cast<std::size_t>(TLaunchShow::lsHidden) == 2,
              "the show choices follow TLaunchShow");

TLaunchShow ReadLaunchShow(std::string_view text) {
  return static_cast<TLaunchShow>(ChoiceOf(InfoOf(tvShow), text));
}

bool IsLaunchShowMisread(std::string_view text) { return MisreadChoice(InfoOf(tvShow), text).has_value(); }

const char* LaunchShowWord(TLaunchShow show) { return kShowChoices[static_cast<std::size_t>(show)].word; }

int ShowCommandOf(TLaunchShow show) {
  switch (show) {
    case TLaunchShow::lsMinimized:
      return 7;  // SW_SHOWMINNOACTIVE: minimised, the user's window keeps the focus
    case TLaunchShow::lsHidden:
      return 0;  // SW_HIDE
    case TLaunchShow::lsNormal:
      // Leaves the switch instead of returning, so a value outside the three also gets the normal
      // show command.
      break;
  }
  return 5;  // SW_SHOW
}

}  // namespace zarn
