#include "engine/task_values.h"

#include <algorithm>

namespace zarn {
namespace {

constexpr std::array<const char*, kTaskValueCount> kElements = {
    "name",       "command", "parameter", "defaultdir", "minute",
    "hour",       "dayofmonth", "month", "dayofweek", "show",
    "wake"};
static_assert(std::ranges::none_of(kElements, [](const char* element) { return element == nullptr; }));

}  // namespace

const char* TaskValueElement(TTaskValue value) { return kElements[value]; }

std::optional<TTaskValue> TaskValueOfElement(std::string_view element,
                                             std::string_view formatVersion) {
  for (const TTaskValue value : kTaskValues) {
    if (element != kElements[value]) continue;
    if (value == tvName && formatVersion != "1.0") return std::nullopt;
    return value;
  }
  return std::nullopt;
}

const char* TaskValueDefault(TTaskValue value) { return IsScheduleField(value) ? "*" : ""; }

bool IsScheduleField(TTaskValue value) { return value >= tvMinute && value <= tvDayOfWeek; }

std::string& TaskValueText(TTaskTexts& texts, TTaskValue value) {
  switch (value) {
    case tvName:
      return texts.name;
    case tvCommand:
      return texts.command;
    case tvParameter:
      return texts.parameter;
    case tvDefaultDir:
      return texts.defaultDir;
    case tvMinute:
      return texts.minute;
    case tvHour:
      return texts.hour;
    case tvDayOfMonth:
      return texts.dayOfMonth;
    case tvMonth:
      return texts.month;
    case tvDayOfWeek:
      return texts.dayOfWeek;
    case tvShow:
      return texts.show;
    case tvWake:
      break;
  }
  return texts.wake;
}

const std::string& TaskValueText(const TTaskTexts& texts, TTaskValue value) {
  return TaskValueText(const_cast<TTaskTexts&>(texts), value);
}

TTaskTexts DefaultTaskTexts() {
  TTaskTexts texts;
  // Appended: GCC 12 takes an assignment of the literal here for an overlap.
  for (const TTaskValue value : kTaskValues) TaskValueText(texts, value).append(TaskValueDefault(value));
  return texts;
}

}  // namespace zarn
