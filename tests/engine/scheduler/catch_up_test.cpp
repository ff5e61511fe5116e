/*
 * Checks the text record of the last checked minute and the search for the latest due minute in a
 * gap. The record tests write and read back wall minutes, then feed the reader damaged texts. The
 * search is held against a plain walk that tries the gap's minutes one by one, over random
 * schedules, and then against hand-picked gaps too long to walk comfortably. Wall minutes are
 * plain integers, so gaps are made by adding and subtracting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/date_time.h"
#include "engine/schedule_field.h"
#include "engine/scheduler/catch_up.h"

namespace zarn {
namespace {

TEST(CheckedMinuteRecord, ReadsBackEveryMinuteItWritesAndNothingOfAnotherForm) {
  for (const std::int64_t minute :
       {WallMinuteOf(2024, 5, 31, 17, 0), WallMinuteOf(2024, 2, 29, 23, 59),
        WallMinuteOf(1999, 12, 31, 0, 0), WallMinuteOf(2100, 1, 1, 0, 1)}) {
    EXPECT_EQ(minute, ReadCheckedMinuteRecord(CheckedMinuteRecord(minute)));
  }
  EXPECT_EQ("LastChecked=2024-05-31 17:00\r\n",
            CheckedMinuteRecord(WallMinuteOf(2024, 5, 31, 17, 0)));
  // The reader accepts the record without its line end, although the writer adds one.
  EXPECT_EQ(WallMinuteOf(2024, 5, 31, 17, 0),
            ReadCheckedMinuteRecord("LastChecked=2024-05-31 17:00"));
  // A record cut short, edited by hand or of another kind is no record.
  for (const char* odd :
       {"", "LastChecked=", "LastChecked=2024-05-31 17:0", "LastChecked=2024-05-31 17:00x",
        "LastChecked=2024-02-30 17:00", "LastChecked=2024-13-01 00:00",
        "LastChecked=2024-05-31 24:00", "LastChecked=2024-05-31 12:60",
        "LastChecked=2024-5-31 17:00", "lastchecked=2024-05-31 17:00",
        "\xEF\xBB\xBFLastChecked=2024-05-31 17:00", "LastChecked=+024-05-31 17:00",
        "LastChecked=2024-05-31 17:00\r\nmore"}) {
    EXPECT_EQ(std::nullopt, ReadCheckedMinuteRecord(odd)) << odd;
  }
}

ScheduleSlots AllSlots() {
  ScheduleSlots slots;
  // This sets bits beyond the field's range too, so a test narrows a field by replacing its whole
  // mask.
  for (const FieldInfo& info : kScheduleFields) slots.SetMask(info.field, ~0ull);
  return slots;
}

// The last due minute by asking every minute, latest first.
std::optional<std::int64_t> WalkedLastDue(const ScheduleSlots& slots, std::int64_t first,
                                          std::int64_t last) {
  for (std::int64_t minute = last; minute >= first; --minute) {
    if (slots.Matches(FieldValuesAt(CalendarOfWallMinute(minute)))) return minute;
  }
  return std::nullopt;
}

TEST(LastDueMinute, FindsTheLatestDueMinuteOfTheGapAsAWalkOfEveryMinuteDoes) {
  // The fixed seed replays the same rounds, so the round number in a failure message is enough to
  // find it again.
  std::mt19937_64 random(38);
  const std::int64_t base = WallMinuteOf(2024, 2, 26, 0, 0);
  for (int round = 0; round < 1000; ++round) {
    ScheduleSlots slots = AllSlots();
    // Each field either whole or a few values, so that due minutes are rare
    // in some rounds and dense in others.
    for (const FieldInfo& info : kScheduleFields) {
      if (random() % 2 == 0) continue;
      std::uint64_t mask = 0;
      for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
        // Both ends of the range can be drawn, and equal draws merge, so three draws may leave a
        // single value.
        mask |= 1ull << (info.low + static_cast<int>(random() % (info.high - info.low + 1)));
      }
      slots.SetMask(info.field, mask);
    }
    const std::int64_t first = base + static_cast<std::int64_t>(random() % (20 * kMinutesPerDay));
    // The gap runs from 30 minutes before first to almost three days after it; when last falls
    // before first, both searches must give none.
    const std::int64_t last =
        first + static_cast<std::int64_t>(random() % (3 * kMinutesPerDay)) - 30;
    ASSERT_EQ(WalkedLastDue(slots, first, last), LastDueMinute(slots, first, last))
        << "round " << round << " from " << first - base << " to " << last - base;
  }
}

TEST(LastDueMinute, ReachesBackAcrossYearsAndGivesNoneForSlotsThatSetNothing) {
  ScheduleSlots leapDay = AllSlots();
  leapDay.SetMask(ScheduleField::sfMinute, 1ull << 30);
  leapDay.SetMask(ScheduleField::sfHour, 1ull << 3);
  leapDay.SetMask(ScheduleField::sfDayOfMonth, 1ull << 29);
  leapDay.SetMask(ScheduleField::sfMonth, 1ull << 2);
  EXPECT_EQ(WallMinuteOf(2024, 2, 29, 3, 30),
            LastDueMinute(leapDay, WallMinuteOf(2020, 3, 1, 0, 0), WallMinuteOf(2027, 1, 1, 0, 0)));
  // The gap opens one minute after the due minute, and the next 29 February falls in 2028, past
  // its end.
  EXPECT_EQ(std::nullopt, LastDueMinute(leapDay, WallMinuteOf(2024, 2, 29, 3, 31),
                                        WallMinuteOf(2027, 1, 1, 0, 0)));
  ScheduleSlots none = AllSlots();
  none.SetMask(ScheduleField::sfHour, 0);
  EXPECT_EQ(std::nullopt, LastDueMinute(none, 0, WallMinuteOf(2024, 1, 1, 0, 0)));
  EXPECT_EQ(std::nullopt, LastDueMinute(AllSlots(), 10, 9)) << "an empty gap";
  // Both ends of the gap count, so a gap of one minute can be due.
  EXPECT_EQ(9, LastDueMinute(AllSlots(), 9, 9));
}

}  // namespace
}  // namespace zarn
