#include "engine/calendar/next_run.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "engine/calendar/minute_plan.h"

namespace zarn {
namespace {

// The calendar, weekdays included, repeats every 400 years (146097 days, an
// exact number of weeks).
constexpr int kCycleYears = 400;

// The smallest value >= from that the field accepts (ScheduleSlots::Has),
// or -1.
int NextAccepted(const ScheduleSlots& slots, ScheduleField field, int from) {
  if (from > 63) return -1;
  const std::uint64_t rest = slots.Mask(field) >> from;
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
  if (++t.minute > 59) NextHour(t);
}

// The due minutes of the wall clock at or after a start, in order: those
// ScheduleSlots::Matches accepts. Each step either finds a minute or jumps to the
// start of the next month, day or hour (or the next set value of the field)
// that could hold one. Gives up 400 years after the last minute it found.
class DueMinutes {
 public:
  DueMinutes(const ScheduleSlots& slots, const CalendarMinute& from)
      : FSlots(slots), FNext(from), FLastYear(from.year + kCycleYears) {}

  std::optional<CalendarMinute> Next();

 private:
  const ScheduleSlots& FSlots;
  CalendarMinute FNext;
  int FLastYear;
};

std::optional<CalendarMinute> DueMinutes::Next() {
  // Locals, which no store can alias: this loop is the search's whole cost.
  const ScheduleSlots slots = FSlots;
  CalendarMinute t = FNext;
  while (t.year <= FLastYear) {
    const int month = NextAccepted(slots, ScheduleField::sfMonth, t.month);
    if (month < 0) {
      t = {t.year + 1, 1, 1, 0, 0};
      continue;
    }
    if (month != t.month) t = {t.year, month, 1, 0, 0};

    const int day = NextAccepted(slots, ScheduleField::sfDayOfMonth, t.day);
    if (day < 0 || day > DaysInMonth(t.year, t.month)) {
      NextMonth(t);
      continue;
    }
    if (day != t.day) t = {t.year, t.month, day, 0, 0};
    if (!slots.Has(ScheduleField::sfDayOfWeek, WeekdayOf(t.year, t.month, t.day))) {
      NextDay(t);
      continue;
    }

    const int hour = NextAccepted(slots, ScheduleField::sfHour, t.hour);
    if (hour < 0) {
      NextDay(t);
      continue;
    }
    if (hour != t.hour) t = {t.year, t.month, t.day, hour, 0};

    const int minute = NextAccepted(slots, ScheduleField::sfMinute, t.minute);
    if (minute < 0) {
      NextHour(t);
      continue;
    }
    t.minute = minute;
    const CalendarMinute found = t;
    FLastYear = t.year + kCycleYears;
    NextMinute(t);
    FNext = t;
    return found;
  }
  FNext = t;
  return std::nullopt;
}

// The runs of the scheduler from the due minutes of the wall clock and the
// clock's changes: a forward jump is checked as one with the first minute
// after it, which runs each task due in the jump once; while the clock
// repeats minutes after a set-back, only tasks that follow the clock run.
class Runs {
 public:
  Runs(const ScheduleSlots& slots, std::size_t count, std::vector<CalendarMinute>& runs)
      : FSlots(slots), FCount(count), FRuns(runs) {}

  bool Full() const { return FRuns.size() >= FCount; }
  void Add(const CalendarMinute& run) {
    if (!Full() && (FRuns.empty() || FRuns.back() != run)) FRuns.push_back(run);
  }
  // The second pass through the minutes a set-back repeats: a small one
  // repeats nothing, one the scheduler makes good only the tasks that follow
  // the clock, a larger one is a fresh start for all.
  void Repeat(const ClockChange& setBack) {
    const std::int64_t minutes = -setBack.shiftMinutes;
    if (minutes <= kMaxSetBackMinutes) return;
    if (minutes <= kMaxClockChangeMinutes && !FSlots.followsTheClock) return;
    DueMinutes again(FSlots, CalendarOfWallMinute(setBack.at + setBack.shiftMinutes));
    for (auto run = again.Next(); run && WallMinuteOf(*run) < setBack.at && !Full();
         run = again.Next()) {
      FRuns.push_back(*run);
    }
  }

 private:
  const ScheduleSlots& FSlots;
  const std::size_t FCount;
  std::vector<CalendarMinute>& FRuns;
};

}  // namespace

std::vector<CalendarMinute> NextRuns(const ScheduleSlots& slots, const CalendarMinute& from,
                                     std::size_t count) {
  std::vector<CalendarMinute> runs;
  if (slots.SetsNothing()) return runs;
  DueMinutes due(slots, from);
  while (runs.size() < count) {
    const std::optional<CalendarMinute> run = due.Next();
    if (!run) break;
    runs.push_back(*run);
  }
  return runs;
}

std::vector<CalendarMinute> NextRuns(const ScheduleSlots& slots, const CalendarMinute& from,
                                     std::size_t count, LocalZone& zone) {
  std::vector<CalendarMinute> found;
  if (slots.SetsNothing()) return found;
  const std::int64_t fromWall = WallMinuteOf(from);
  ClockChange change = zone.ChangeAheadOf(fromWall);
  // A start inside a jump is checked with the jump.
  CalendarMinute start = from;
  if (change.shiftMinutes > 0 && change.at <= fromWall) {
    start = CalendarOfWallMinute(change.shiftMinutes <= kMaxClockChangeMinutes
                                     ? change.at
                                     : change.at + change.shiftMinutes);
  }
  DueMinutes due(slots, start);

  Runs runs(slots, count, found);
  // Compared as calendar minutes: most runs are nowhere near a change.
  while (!runs.Full()) {
    const std::optional<CalendarMinute> run = due.Next();
    if (!run) break;
    if (*run < change.calendar) {
      runs.Add(*run);
      continue;
    }
    // Of the changes since the previous run only the first can repeat runs
    // (later ones repeat minutes with none), and only the last can hold
    // this one.
    if (change.shiftMinutes < 0) runs.Repeat(change);
    const std::int64_t wall = WallMinuteOf(*run);
    const LocalZone::Around around = zone.ChangesAround(wall);
    const ClockChange& holding = around.atOrBefore;
    const std::int64_t after = holding.at + holding.shiftMinutes;
    if (holding.shiftMinutes > 0 && wall < after) {
      if (holding.shiftMinutes <= kMaxClockChangeMinutes) runs.Add(CalendarOfWallMinute(after));
      // else lost with the minutes the scheduler gives up
      change = holding;  // the jump's later minutes come here again
    } else {
      runs.Add(*run);
      change = around.after;
    }
  }
  return found;
}

}  // namespace zarn
