#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/task_values.h"

namespace zarn {

// What a due minute does while the task's previous run is still in
// progress: the task's "ifrunning" element.
enum class TIfRunning : std::uint8_t { irParallel, irSkip, irQueue, irStop };

// One row per choice: the file's word and the task dialog's label, as the
// value's row of kTaskValueInfo gives them.
struct IfRunningChoice {
  TIfRunning value;
  const char* word;
  std::u16string_view label;
};

inline constexpr std::array<IfRunningChoice, kIfRunningValueChoices.size()> kIfRunningChoices = [] {
  std::array<IfRunningChoice, kIfRunningValueChoices.size()> choices{};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    choices[i] = {static_cast<TIfRunning>(i), kIfRunningValueChoices[i].word, kIfRunningValueChoices[i].label};
  }
  return choices;
}();
static_assert(kIfRunningChoices.back().value == TIfRunning::irStop);

// What an "ifrunning" text reads as: one of the four words in any letter
// case, without outer blanks; anything else, and nothing, as parallel.
TIfRunning ReadIfRunning(std::string_view text);
// Whether the text reads as something other than it says (it names none of
// the four); an empty text is the default and says nothing.
bool IsIfRunningMisread(std::string_view text);
// The file's word for each: "parallel", "skip", "queue", "stop".
const char* IfRunningWord(TIfRunning rule);
// The log's and zarncheck's words for a misread text:
// ifrunning "wait" is read as "parallel" (not parallel, skip, queue or stop)
std::string DescribeIfRunningMisread(std::string_view text);
// The same for the task list's note in Japanese.
std::u16string DescribeIfRunningMisreadInJapanese();

}  // namespace zarn
