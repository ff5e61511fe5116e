/*
 * Checks that the table of schedule fields, the bit masks bounded by it and a task's own slot
 * queries agree. Some tests set texts on a task and compare its answers with the masks from
 * Slots(); others build masks by hand to check how they are trimmed and searched. The last one
 * checks the values of a moment, which are what the masks are matched against.
 */
#include "engine/fields/schedule_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheduler/cron_task.h"
#include "engine/scheduler/zarn_manage.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/task_fields.h"

namespace zarn {
namespace {

TEST(ScheduleFields, TheTableIsInFieldOrderWithOneSlotPerValue) {
  for (size_t i = 0; i < kScheduleFields.size(); ++i) {
    const FieldInfo& info = kScheduleFields[i];
    // A field's enum value is its index in the table. The next check compares addresses, so InfoOf
    // must return the table's own entry and not a copy.
    EXPECT_EQ(i, static_cast<size_t>(info.field)) << info.name;
    EXPECT_EQ(&info, &InfoOf(info.field)) << info.name;
    EXPECT_EQ(static_cast<size_t>(info.high - info.low + 1), info.SlotCount()) << info.name;
    // Every value fits the one-bit-per-value masks.
    EXPECT_GE(info.low, 0) << info.name;
    EXPECT_LT(info.high, 64) << info.name;
  }
}

// The masks the match and the search read are the slot arrays the setters
// fill, value for value, inside and outside each field's bounds.
TEST(ScheduleSlots, ATasksSlotsAreItsSlotArraysAsBits) {
  // The fourth row holds values just past a bound, such as minute 60 and hour 24, and the fifth
  // holds texts that are no plain list or range. Masks and arrays must agree on them too.
  const testing::Fields cases[] = {
      {"*", "*", "*", "*", "*"},
      {"0,59", "0,23", "1,31", "1,12", "0,6"},
      {"5-10", "9-17", "13", "2", "1-5"},
      {"60", "24", "0,32", "0,13", "7"},
      {"*/5", "MON", "", "1-3-5", "-1"},
  };
  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  for (const testing::Fields& fields : cases) {
    TCronTask task(manager);
    testing::SetFields(task, fields);
    const ScheduleSlots slots = task.Slots();
    for (const FieldInfo& info : kScheduleFields) {
      // One step past a 64-bit mask at both ends: shifting by -1 or 64 is undefined in C++, so Has
      // needs a range check first.
      for (int value = -1; value <= 64; ++value) {
        EXPECT_EQ(task.IsSet(info.field, value), slots.Has(info.field, value))
            << info.name << " " << value << " of \"" << task.FieldText(info.field) << "\"";
      }
    }
    // Starts at 0 because these queries take an unsigned 16-bit number, in which -1 would become
    // 65535.
    for (int value = 0; value <= 64; ++value) {
      const auto v = static_cast<std::uint16_t>(value);
      EXPECT_EQ(task.IsMinute(v), task.IsSet(ScheduleField::sfMinute, value));
      EXPECT_EQ(task.IsHour(v), task.IsSet(ScheduleField::sfHour, value));
      EXPECT_EQ(task.IsDayOfMonth(v), task.IsSet(ScheduleField::sfDayOfMonth, value));
      EXPECT_EQ(task.IsMonth(v), task.IsSet(ScheduleField::sfMonth, value));
      EXPECT_EQ(task.IsDayOfWeek(v), task.IsSet(ScheduleField::sfDayOfWeek, value));
    }
  }
}

TEST(ScheduleSlots, AMaskKeepsOnlyTheValuesOfItsField) {
  ScheduleSlots slots;
  // SetMask must drop the bits outside low to high. Minutes 0-59 leave 60 ones; days 1-31 leave
  // bit 0 clear, hence 0xFFFFFFFE; months 1-12 give 0x1FFE.
  for (const FieldInfo& info : kScheduleFields) slots.SetMask(info.field, ~std::uint64_t{0});
  EXPECT_EQ(0x0FFFFFFFFFFFFFFFull, slots.minutes);
  EXPECT_EQ(0x00FFFFFFu, slots.hours);
  EXPECT_EQ(0xFFFFFFFEu, slots.days);
  EXPECT_EQ(0x1FFEu, slots.months);
  EXPECT_EQ(0x7Fu, slots.weekdays);
  EXPECT_FALSE(slots.SetsNothing());
  for (const FieldInfo& info : kScheduleFields) {
    // Emptying one field at a time shows that a single field without values is enough for the
    // whole to match nothing.
    ScheduleSlots one = slots;
    one.SetMask(info.field, 0);
    EXPECT_TRUE(one.SetsNothing()) << info.name;
  }
}

TEST(ScheduleSlots, FollowingTheClockComesFromTheMinuteAndHourTexts) {
  const struct {
    testing::Fields fields;
    bool follows;
  } cases[] = {
      {{"*", "3"}, true},      {{"0", "*"}, true},       {{"*/5", "3"}, true},
      {{"0", "3", "*"}, false}, {{"0", "3", "*", "*", "*"}, false},
  };
  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  for (const auto& c : cases) {
    TCronTask task(manager);
    testing::SetFields(task, c.fields);
    EXPECT_EQ(c.follows, task.FollowsTheClock()) << c.fields.minute << " " << c.fields.hour;
    EXPECT_EQ(c.follows, task.Slots().followsTheClock);
  }
}

// A check passes over the slots that match none of its minutes, and stops
// at the first that matches any, whichever of the minutes it is.
TEST(ScheduleSlots, FirstMatchingFindsTheNextSlotsThatMatchAnyMinute) {
  // The other fields stay full, so the minute alone decides a match.
  const auto slotsAt = [](int minute) {
    ScheduleSlots slots;
    for (const FieldInfo& info : kScheduleFields) slots.SetMask(info.field, ~std::uint64_t{0});
    slots.SetMask(ScheduleField::sfMinute, std::uint64_t{1} << minute);
    return slots;
  };
  const std::vector<ScheduleSlots> tasks = {slotsAt(0), slotsAt(5), slotsAt(7), slotsAt(5)};
  const auto minute = [](int m) { return FieldValuesAt(CalendarMinute{2024, 5, 1, 12, m}); };
  const std::vector<FieldValues> five = {minute(5)};
  const std::vector<FieldValues> sixAndSeven = {minute(6), minute(7)};
  const std::vector<FieldValues> nine = {minute(9)};
  struct Case {
    const std::vector<FieldValues>& minutes;
    size_t from;
    size_t found;
  };
  // With minutes 0, 5, 7, 5 in the list, a search for 5 from index 2 finds 3. A result of 4, the
  // list's size, means nothing was found, and starting there is allowed.
  const Case cases[] = {{five, 0, 1}, {five, 1, 1}, {five, 2, 3}, {five, 4, 4},
                        {sixAndSeven, 0, 2}, {sixAndSeven, 3, 4}, {nine, 0, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.found, FirstMatching(tasks, c.from, c.minutes))
        << c.minutes.size() << " minutes from " << c.from;
  }
}

// A moment and its calendar minute give the match the same five values, so
// that what the scheduler asks and what the search finds cannot disagree.
TEST(FieldValues, AMomentAndItsCalendarMinuteAgree) {
  // Seconds must not leak into the minute: 23:59:59.999 on 29 February has to stay minute 59 of
  // that day and not round up into March.
  const DateTimeParts cases[] = {
      {2024, 5, 1, 12, 0, 5, 0},    {2024, 2, 29, 23, 59, 59, 999}, {2000, 1, 2, 0, 0, 0, 0},
      {1899, 12, 30, 0, 1, 2, 0},   {1800, 1, 1, 6, 30, 0, 0},     {9999, 12, 31, 23, 59, 0, 0},
  };
  for (const DateTimeParts& p : cases) {
    const FieldValues fromMoment = FieldValuesAt(EncodeDateTime(p));
    const FieldValues fromMinute = FieldValuesAt(CalendarMinute{p.year, p.month, p.day, p.hour, p.minute});
    EXPECT_EQ(fromMinute.values, fromMoment.values) << p.year << "-" << p.month << "-" << p.day;
    EXPECT_EQ(p.minute, fromMoment[ScheduleField::sfMinute]);
    EXPECT_EQ(p.hour, fromMoment[ScheduleField::sfHour]);
    EXPECT_EQ(p.day, fromMoment[ScheduleField::sfDayOfMonth]);
    EXPECT_EQ(p.month, fromMoment[ScheduleField::sfMonth]);
    EXPECT_EQ(WeekdayOf(p.year, p.month, p.day), fromMoment[ScheduleField::sfDayOfWeek]);
  }
}

}  // namespace
}  // namespace zarn
