#include "engine/scheduler/launch_show.h"

#include "engine/text_utils.h"

namespace zarn {
namespace {

std::optional<TLaunchShow> NamedShow(std::string_view text) {
  const std::string word = AsciiUpperCase(Trim(text));
  if (word == "NORMAL") return TLaunchShow::lsNormal;
  if (word == "MINIMIZED") return TLaunchShow::lsMinimized;
  if (word == "HIDDEN") return TLaunchShow::lsHidden;
  return std::nullopt;
}

}  // namespace

TLaunchShow ReadLaunchShow(std::string_view text) {
  return NamedShow(text).value_or(TLaunchShow::lsNormal);
}

bool IsLaunchShowMisread(std::string_view text) {
  return !Trim(text).empty() && !NamedShow(text);
}

const char* LaunchShowWord(TLaunchShow show) {
  switch (show) {
    case TLaunchShow::lsMinimized:
      return "minimized";
    case TLaunchShow::lsHidden:
      return "hidden";
    case TLaunchShow::lsNormal:
      break;
  }
  return "normal";
}

int ShowCommandOf(TLaunchShow show) {
  switch (show) {
    case TLaunchShow::lsMinimized:
      return 7;  // SW_SHOWMINNOACTIVE: minimised, the user's window keeps the focus
    case TLaunchShow::lsHidden:
      return 0;  // SW_HIDE
    case TLaunchShow::lsNormal:
      break;
  }
  return 5;  // SW_SHOW
}

std::string DescribeLaunchShowMisread(std::string_view text) {
  return "show \"" + std::string(text) + "\" is read as \"normal\" (not normal, minimized or hidden)";
}

}  // namespace zarn
