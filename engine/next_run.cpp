/*
 * Searches the calendar for the minutes that match a task's five fields. The fields become bit
 * masks once, and the search then jumps from set bit to set bit instead of testing minute after
 * minute. A jump to a later month, day or hour resets the smaller fields to their lowest values,
 * so no match in between is passed over.
 */
#include "engine/next_run.h"

#include <bit>

#include "engine/cron_task.h"

namespace zarn {
namespace {

// The calendar, weekdays included, repeats every 400 years (146097 days, an
// exact number of weeks).
constexpr int kCycleYears = 400;

// The smallest value >= from whose bit is set, or -1.
int NextSet(std::uint64_t mask, int from) {
  // A shift by 64 or more is undefined, so such values stop here. With bits 0, 15 and 30 set, from
  // 16 gives 30 and from 31 gives -1.
  if (from > 63) return -1;
  const std::uint64_t rest = mask >> from;
  return rest == 0 ? -1 : from + std::countr_zero(rest);
}

void NextMonth(CalendarMinute& t) {
  t.day = 1;
  t.hour = 0;
  t.minute = 0;
  if (++t.month > 12) {
    t.month = 1;
    ++t.year;
  }
}

void NextDay(CalendarMinute& t) {
  t.hour = 0;
  t.minute = 0;
  if (++t.day > DaysInMonth(t.year, t.month)) NextMonth(t);
}

void NextHour(CalendarMinute& t) {
  t.minute = 0;
  if (++t.hour > 23) NextDay(t);
}

void NextMinute(CalendarMinute& t) {
  // The steps cascade: the minute after 31 December 23:59 runs through NextHour, NextDay and
  // NextMonth to 1 January 00:00.
  if (++t.minute > 59) NextHour(t);
}

}  // namespace

ScheduleSlots ScheduleSlots::Of(const TCronTask& task) {
  ScheduleSlots slots;
  for (std::uint16_t v = 0; v <= 59; ++v) {
    if (task.IsMinute(v)) slots.minutes |= std::uint64_t{1} << v;
  }
  for (std::uint16_t v = 0; v <= 23; ++v) {
    if (task.IsHour(v)) slots.hours |= std::uint32_t{1} << v;
  }
  for (std::uint16_t v = 1; v <= 31; ++v) {
    if (task.IsDayOfMonth(v)) slots.days |= std::uint32_t{1} << v;
  }
  for (std::uint16_t v = 1; v <= 12; ++v) {
    if (task.IsMonth(v)) slots.months = static_cast<std::uint16_t>(slots.months | (1u << v));
  }
  for (std::uint16_t v = 0; v <= 6; ++v) {
    if (task.IsDayOfWeek(v)) slots.weekdays = static_cast<std::uint8_t>(slots.weekdays | (1u << v));
  }
  return slots;
}

CalendarMinute MinuteAtOrAfter(TDateTime moment) {
  DateTimeParts parts = DecodeDateTime(moment);
  if (parts.second != 0 || parts.millisecond != 0) {
    parts.second = 0;
    parts.millisecond = 0;
    // This can give minute 60: 12:59:30 becomes 12:60, and the round trip through EncodeDateTime
    // carries it to 13:00.
    parts.minute += 1;
    parts = DecodeDateTime(EncodeDateTime(parts));
  }
  return {parts.year, parts.month, parts.day, parts.hour, parts.minute};
}

TDateTime DateTimeOf(const CalendarMinute& minute) {
  return EncodeDateTime({minute.year, minute.month, minute.day, minute.hour, minute.minute, 0, 0});
}

std::vector<CalendarMinute> NextRuns(const ScheduleSlots& slots, const CalendarMinute& from,
                                     std::size_t count) {
  std::vector<CalendarMinute> runs;
  // A field with no value set can never match, and the loop would walk through 400 years to find
  // that out.
  if (slots.minutes == 0 || slots.hours == 0 || slots.days == 0 || slots.months == 0 ||
      slots.weekdays == 0) {
    return runs;
  }
  CalendarMinute t = from;
  int lastYear = t.year + kCycleYears;
  // Each step either finds a run or jumps to the start of the next month, day
  // or hour (or the next set value of the field) that could hold one.
  while (runs.size() < count && t.year <= lastYear) {
    const int month = NextSet(slots.months, t.month);
    if (month < 0) {
      t = {t.year + 1, 1, 1, 0, 0};
      continue;
    }
    if (month != t.month) t = {t.year, month, 1, 0, 0};

    const int day = NextSet(slots.days, t.day);
    // The mask does not know the month's length: with only day 31 set, 10 April gives 31, more
    // than 30, so the search goes on at 1 May.
    if (day < 0 || day > DaysInMonth(t.year, t.month)) {
      NextMonth(t);
      continue;
    }
    if (day != t.day) t = {t.year, t.month, day, 0, 0};
    // Tested after the jump to the set day, so it is the weekday of the day now in t.
    if (((slots.weekdays >> WeekdayOf(t.year, t.month, t.day)) & 1) == 0) {
      NextDay(t);
      continue;
    }

    const int hour = NextSet(slots.hours, t.hour);
    if (hour < 0) {
      NextDay(t);
      continue;
    }
    if (hour != t.hour) t = {t.year, t.month, t.day, hour, 0};

    const int minute = NextSet(slots.minutes, t.minute);
    if (minute < 0) {
      NextHour(t);
      continue;
    }
    t.minute = minute;
    runs.push_back(t);
    // The limit bounds the gap between two runs, not the whole search.
    lastYear = t.year + kCycleYears;
    // Steps past this run, or the next pass would find it again.
    NextMinute(t);
  }
  return runs;
}

}  // namespace zarn
