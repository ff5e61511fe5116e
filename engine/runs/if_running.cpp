/*
 * Maps an ifrunning text to the rule and back through the choices of the tvIfRunning row, whose
 * index serves as the enum's value.
 */
#include "engine/runs/if_running.h"

#include "engine/task_values.h"

namespace zarn {
namespace {

const TaskValueInfo& Row() { return InfoOf(tvIfRunning); }

}  // namespace

TIfRunning ReadIfRunning(std::string_view text) {
  // The cast needs the row's choices in the enum's order: index 2 becomes irQueue.
  return static_cast<TIfRunning>(ChoiceOf(Row(), text));
}

bool IsIfRunningMisread(std::string_view text) { return MisreadChoice(Row(), text).has_value(); }

const char* IfRunningWord(TIfRunning rule) {
  return kIfRunningChoices[static_cast<std::size_t>(rule)].word;
}

std::string DescribeIfRunningMisread(std::string_view text) {
  return MisreadChoice(Row(), text).value_or(std::string());
}

std::u16string DescribeIfRunningMisreadInJapanese() {
  return u"実行中の扱いは「並行して実行」として読まれます（parallel、skip、queue、stop のどれでもありません）";
}

}  // namespace zarn
