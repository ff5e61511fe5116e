#include "engine/runs/if_running.h"

#include <optional>

#include "engine/text_utils.h"

namespace zarn {
namespace {

static_assert([] {
  for (std::size_t i = 0; i < kIfRunningChoices.size(); ++i) {
    if (static_cast<std::size_t>(kIfRunningChoices[i].value) != i) return false;
  }
  return true;
}(), "the choices follow the enum");

std::optional<TIfRunning> NamedRule(std::string_view text) {
  const std::string word = Trim(text);
  for (const IfRunningChoice& choice : kIfRunningChoices) {
    if (AsciiUpperCase(word) == AsciiUpperCase(choice.word)) return choice.value;
  }
  return std::nullopt;
}

}  // namespace

TIfRunning ReadIfRunning(std::string_view text) {
  return NamedRule(text).value_or(TIfRunning::irParallel);
}

bool IsIfRunningMisread(std::string_view text) { return !Trim(text).empty() && !NamedRule(text); }

const char* IfRunningWord(TIfRunning rule) {
  return kIfRunningChoices[static_cast<std::size_t>(rule)].word;
}

std::string DescribeIfRunningMisread(std::string_view text) {
  return "ifrunning \"" + std::string(text) +
         "\" is read as \"parallel\" (not parallel, skip, queue or stop)";
}

std::u16string DescribeIfRunningMisreadInJapanese() {
  return u"実行中の扱いは「並行して実行」として読まれます（parallel、skip、queue、stop のどれでもありません）";
}

}  // namespace zarn
