/*
 * Holds ReadScheduleFields to the behaviour of a real task. The same five texts go through both,
 * and the kept texts and the slot bits must come out equal; the expected values are taken from the
 * task, so a case needs to state only its texts. A last test pins the followsTheClock flag by
 * hand.
 */
#include "engine/fields/field_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/calendar/next_run.h"
#include "engine/scheduler/cron_task.h"
#include "tests/fakes/task_fixture.h"

namespace zarn {
namespace {

using testing::Fields;
using testing::TaskFixture;

TTaskTexts NamedTextsOf(const Fields& f) { return testing::TextsOf(f, "task", "run.bat"); }

// The slots as one comparable, printable value.
std::tuple<std::uint64_t, std::uint32_t, std::uint32_t, std::uint16_t, std::uint8_t, bool> Bits(
    const ScheduleSlots& s) {
  // The flag is part of the tuple, so two readings with equal bits still differ if only one of
  // them follows the clock.
  return {s.minutes, s.hours, s.days, s.months, s.weekdays, s.followsTheClock};
}

// The title becomes part of the test's name, so it must be unique in the suite and free of blanks
// and punctuation.
struct ReadingCase {
  const char* title;
  Fields fields;
};

class FieldReadingAgreesWithTheTask : public TaskFixture,
                                      public ::testing::TestWithParam<ReadingCase> {};

// The dialog's preview reads texts without a task; it must read them exactly
// as the task's setters do, blanks, bounds and odd syntax included.
TEST_P(FieldReadingAgreesWithTheTask, SameKeptTextsAndSlots) {
  const TTaskTexts texts = NamedTextsOf(GetParam().fields);
  const TCronTask& task = MakeTask(GetParam().fields);
  const ScheduleFields reading = ReadScheduleFields(texts);
  EXPECT_EQ(Bits(task.Slots()), Bits(reading.slots));
  EXPECT_EQ(task.Minute(), reading.texts.minute);
  EXPECT_EQ(task.Hour(), reading.texts.hour);
  EXPECT_EQ(task.DayOfMonth(), reading.texts.dayOfMonth);
  EXPECT_EQ(task.Month(), reading.texts.month);
  EXPECT_EQ(task.DayOfWeek(), reading.texts.dayOfWeek);
  // The command is no schedule field and must pass through unchanged.
  EXPECT_EQ(texts.command, reading.texts.command);
}

INSTANTIATE_TEST_SUITE_P(
    FieldReading, FieldReadingAgreesWithTheTask,
    ::testing::Values(
        ReadingCase{"EveryMinute", {}},
        ReadingCase{"WorkingHours", {"0,30", "9-17", "*", "*", "1-5"}},
        ReadingCase{"BlanksAroundEveryField", {" 5 ", "\t*\t", " 1-3", "12 ", "\r\n0\r\n"}},
        ReadingCase{"TheTopOfEachField", {"59", "23", "31", "12", "6"}},
        ReadingCase{"ValuesOutOfEveryField", {"0,60", "24,1", "0,32", "0,13", "7"}},
        ReadingCase{"RangesCutToTheBounds", {"50-99", "20-30", "0-3", "11-20", "5-9"}},
        ReadingCase{"StepsNamesAndLetters", {"*/5", "0-23/2", "L", "JAN", "MON-FRI"}},
        ReadingCase{"AWildcardInAListAndEmptyFields", {"*,0", "", "  ", "1,,3", "-2"}},
        ReadingCase{"HexadecimalAndSigns", {"$A", "0x0B", "+3", "X1-x3", "-1"}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(FieldReading, FollowsTheClockWhenMinuteOrHourStartsWithAStar) {
  EXPECT_TRUE(ReadScheduleFields(NamedTextsOf({"*", "3"})).slots.followsTheClock);
  EXPECT_TRUE(ReadScheduleFields(NamedTextsOf({"0", " */2"})).slots.followsTheClock);
  EXPECT_FALSE(ReadScheduleFields(NamedTextsOf({"0", "3"})).slots.followsTheClock);
  EXPECT_FALSE(ReadScheduleFields(NamedTextsOf({"0", "3", "*", "*", "*"})).slots.followsTheClock);
}

}  // namespace
}  // namespace zarn
