#include "engine/words/schedule_words.h"

#include <bit>
#include <vector>

#include "engine/date_time.h"
#include "engine/fields/field_reading.h"
#include "engine/words/japanese_values.h"

namespace zarn {
namespace {

// Up to this many times of day are given as clock times ("9:00と18:00");
// more as hours and minutes ("9～17時の0分と30分").
constexpr int kMaxClockTimes = 4;

bool AllSet(std::uint64_t mask, ScheduleField field) {
  const std::uint64_t all = InfoOf(field).BoundMask();
  return (mask & all) == all;
}

std::u16string Values(const ScheduleSlots& slots, ScheduleField field) {
  return ValuesInJapanese(slots.Mask(field), field);
}

std::u16string TimeWords(const ScheduleSlots& slots) {
  const bool everyMinute = AllSet(slots.minutes, ScheduleField::sfMinute);
  const bool everyHour = AllSet(slots.hours, ScheduleField::sfHour);
  if (everyMinute && everyHour) return u"毎分";
  if (everyMinute) return Values(slots, ScheduleField::sfHour) + u"の毎分";
  if (everyHour) return u"毎時" + Values(slots, ScheduleField::sfMinute);
  if (std::popcount(slots.minutes) * std::popcount(slots.hours) <= kMaxClockTimes) {
    std::vector<std::u16string> times;
    for (int hour = 0; hour <= 23; ++hour) {
      if (((slots.hours >> hour) & 1) == 0) continue;
      for (int minute = 0; minute <= 59; ++minute) {
        if (((slots.minutes >> minute) & 1) != 0) times.push_back(ClockTimeText(hour, minute));
      }
    }
    return JoinInJapanese(times);
  }
  return Values(slots, ScheduleField::sfHour) + u"の" + Values(slots, ScheduleField::sfMinute);
}

// The set days of month that exist in a month, in any year.
std::uint32_t DaysIn(int month, std::uint32_t days) {
  const int longest = month == 2 ? 29 : DaysInMonth(2001, month);
  return days & static_cast<std::uint32_t>((std::uint64_t{2} << longest) - 2);
}

// The months a restricted day of month passes over: those without any of
// its days, or February when only its 29th is set.
std::u16string SkippedMonthsNote(const ScheduleSlots& slots) {
  std::uint64_t without = 0;
  for (int month = 1; month <= 12; ++month) {
    if (((slots.months >> month) & 1) != 0 && DaysIn(month, slots.days) == 0) {
      without |= std::uint64_t{1} << month;
    }
  }
  if (without != 0) {
    std::u16string note = u"（";
    note += ValuesInJapanese(without, ScheduleField::sfMonth);
    return note + u"を除く）";
  }
  constexpr std::uint32_t kFirst28Days = (std::uint32_t{2} << 28) - 2;
  const bool february = ((slots.months >> 2) & 1) != 0;
  if (february && (slots.days & kFirst28Days) == 0) {
    return slots.months == (1u << 2) ? u"（うるう年だけ）" : u"（2月はうるう年だけ）";
  }
  return u"";
}

// The days the task runs on; empty for every day.
std::u16string DayWords(const ScheduleSlots& slots) {
  const bool everyDay = AllSet(slots.days, ScheduleField::sfDayOfMonth);
  const bool everyMonth = AllSet(slots.months, ScheduleField::sfMonth);
  const bool everyWeekday = AllSet(slots.weekdays, ScheduleField::sfDayOfWeek);
  const std::u16string months = Values(slots, ScheduleField::sfMonth);
  if (everyDay && everyWeekday) return everyMonth ? u"" : months + u"の毎日";
  if (everyDay) {
    return (everyMonth ? u"毎週" : months + u"の") + Values(slots, ScheduleField::sfDayOfWeek);
  }
  const bool oneDate = std::popcount(slots.months) == 1 && std::popcount(slots.days) == 1;
  const std::u16string days = (everyMonth ? u"毎月"
                               : oneDate  ? u"毎年" + months
                                          : months + u"の") +
                              Values(slots, ScheduleField::sfDayOfMonth) + SkippedMonthsNote(slots);
  if (everyWeekday) return days;
  // Both restricted: a day must match both, unlike the "either" of crontab.
  return days + (std::popcount(slots.days) == 1 ? u"が" : u"のうち") +
         Values(slots, ScheduleField::sfDayOfWeek) + u"に当たる日だけ";
}

}  // namespace

std::u16string ScheduleWords(const ScheduleSlots& slots) {
  const std::u16string days = DayWords(slots);
  const std::u16string time = TimeWords(slots);
  if (!days.empty()) return days + u"、" + time;
  return AllSet(slots.hours, ScheduleField::sfHour) ? time : u"毎日" + time;
}

}  // namespace zarn
