#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scheduler/cron_task.h"

namespace zarn {

// The values of a task as the schedule file holds them, in the order of
// TTaskTexts: the nine of every version, then how its launch shows and
// whether it wakes the PC.
enum TTaskValue : std::uint8_t {
  tvName,
  tvCommand,
  tvParameter,
  tvDefaultDir,
  tvMinute,
  tvHour,
  tvDayOfMonth,
  tvMonth,
  tvDayOfWeek,
  tvShow,
  tvWake,
};
constexpr std::size_t kTaskValueCount = 11;
constexpr std::array<TTaskValue, kTaskValueCount> kTaskValues = {
    tvName, tvCommand,    tvParameter, tvDefaultDir, tvMinute, tvHour,
    tvDayOfMonth, tvMonth, tvDayOfWeek, tvShow, tvWake};

// The child element that holds the value ("name" only in a version "1.0" file,
// which has no name attribute).
const char* TaskValueElement(TTaskValue value);
// The value a child element names in a file of that format version.
std::optional<TTaskValue> TaskValueOfElement(std::string_view element, std::string_view formatVersion);
// What the reader takes when the file leaves the value out: "*" for the five
// schedule fields, nothing for the rest.
const char* TaskValueDefault(TTaskValue value);
// The five schedule fields, which a task keeps without their outer blanks.
bool IsScheduleField(TTaskValue value);

// A task as the reader makes it from an empty element: what a new task starts
// from, so that a field the user leaves alone runs at every value.
TTaskTexts DefaultTaskTexts();

std::string& TaskValueText(TTaskTexts& texts, TTaskValue value);
const std::string& TaskValueText(const TTaskTexts& texts, TTaskValue value);

}  // namespace zarn
