/*
 * Checks the diagnosis of cron fields that don't do what they seem to say. A task is built from
 * its field texts; one table lists fields that still set something but differ from their look, the
 * other lists tasks that can't run at all. Both compare the full message text. The second also
 * asks the search for a run, so that the message and the actual schedule can't drift apart.
 */
#include "engine/field_diagnosis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/next_run.h"
#include "fakes/task_fixture.h"

namespace zarn {
namespace {

using testing::Fields;
using testing::TaskFixture;

// --- Fields that read as other than they seem ---

struct MisreadCase {
  const char* title;
  // Fields come in the order minute, hour, day of month, month, day of week. The tables leave off
  // trailing fields that don't matter to the case.
  Fields fields;
  // One text for each misread field, in field order; an empty list means that nothing should be
  // reported.
  std::vector<std::string> warnings;
};

class FieldDiagnosisMisread : public TaskFixture, public ::testing::TestWithParam<MisreadCase> {};

// The texts are collected first and compared as a whole, so a missing, surplus or misplaced
// warning fails the case too.
TEST_P(FieldDiagnosisMisread, TellsWhatAFieldWithANameIsReadAs) {
  std::vector<std::string> warnings;
  for (const MisreadField& misread : MisreadFields(MakeTask(GetParam().fields))) {
    warnings.push_back(DescribeMisread(misread));
  }
  EXPECT_EQ(GetParam().warnings, warnings);
}

// A name at either end of a range counts as 0, while a name standing alone sets nothing. So
// "MON-FRI" becomes 0-0, which is Sunday only, "x-5,OFF" leaves minutes 0 to 5, and "1,first"
// leaves day 1. A field left with no value, such as month "JAN", gives no warning here, because it
// belongs to the never-due reasons. Hexadecimal numbers are understood as such and need no
// warning.
INSTANTIATE_TEST_SUITE_P(
    Diagnosis, FieldDiagnosisMisread,
    ::testing::Values(
        MisreadCase{"WeekdayNamesAsARangeReadAsSunday",
                    {"0", "9", "*", "*", "MON-FRI"},
                    {R"(day of week "MON-FRI" is read as "0" (names are not supported))"}},
        MisreadCase{"ANameBesideNumbersKeepsTheNumbers",
                    {"0", "9", "*", "JAN,3-5,7", "*"},
                    {R"(month "JAN,3-5,7" is read as "3-5,7" (names are not supported))"}},
        MisreadCase{"ANameStartingARange",
                    {"x-5,OFF", "*", "*", "*", "*"},
                    {R"(minute "x-5,OFF" is read as "0-5" (names are not supported))"}},
        MisreadCase{"EveryFieldInOrder",
                    {"0", "noon-1", "1,first", "*", "SUN-1"},
                    {R"(hour "noon-1" is read as "0-1" (names are not supported))",
                     R"(day of month "1,first" is read as "1" (names are not supported))",
                     R"(day of week "SUN-1" is read as "0-1" (names are not supported))"}},
        MisreadCase{"ANameThatSetsNothingIsANeverDueReasonInstead",
                    {"0", "0", "1", "JAN"},
                    {}},
        MisreadCase{"HexadecimalNumbersReadAsTheySeem", {"$A", "0x0A", "*", "*", "*"}, {}},
        MisreadCase{"PlainFields", {"0,30", "9-17", "*", "*", "1-5"}, {}}),
    [](const auto& info) { return std::string(info.param.title); });

// --- Never due ---

struct NeverCase {
  const char* title;
  Fields fields;
  // The full text, with several reasons joined by "; " in field order.
  std::string reason;
};

class FieldDiagnosisNeverDue : public TaskFixture, public ::testing::TestWithParam<NeverCase> {};

TEST_P(FieldDiagnosisNeverDue, FindsNoRunAndSaysWhy) {
  const NeverCase& c = GetParam();
  const TCronTask& task = MakeTask(c.fields);
  EXPECT_EQ(c.reason, DescribeReasons(NeverDueReasons(task)));
  // The reason has to be true: the search, starting from 2024, must come back empty for the same
  // task.
  EXPECT_TRUE(NextRuns(ScheduleSlots::Of(task), {2024, 1, 1, 0, 0}, 1).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Diagnosis, FieldDiagnosisNeverDue,
    ::testing::Values(
        NeverCase{"AStep", {"*/5"}, R"(minute "*/5" sets no minute (steps are not supported))"},
        NeverCase{"AMonthName",
                  {"0", "0", "1", "JAN"},
                  R"(month "JAN" sets no month (names are not supported))"},
        NeverCase{"WeekdayNames",
                  {"0", "0", "*", "*", "SAT,SUN"},
                  R"(day of week "SAT,SUN" sets no day of week (names are not supported))"},
        NeverCase{"MinuteSixty", {"60"}, R"(minute "60" sets no minute (outside 0-59))"},
        NeverCase{"Hour24", {"0", "24"}, R"(hour "24" sets no hour (outside 0-23))"},
        NeverCase{
            "DayZero", {"0", "0", "0"}, R"(day of month "0" sets no day of month (outside 1-31))"},
        NeverCase{
            "MonthThirteen", {"0", "0", "1", "13"}, R"(month "13" sets no month (outside 1-12))"},
        NeverCase{"Weekday7",
                  {"0", "0", "*", "*", "7"},
                  R"(day of week "7" sets no day of week (outside 0-6))"},
        NeverCase{"ABackwardRange",
                  {"5-1"},
                  R"(minute "5-1" sets no minute (a range must run from low to high))"},
        NeverCase{"ARangeWithoutEnd",
                  {"5-"},
                  R"(minute "5-" sets no minute (a range must run from low to high))"},
        NeverCase{
            "UnknownSyntax",
            {"**"},
            R"(minute "**" sets no minute (only *, numbers, ranges and comma lists are supported))"},
        NeverCase{"BlanksOnly", {"  "}, R"(minute "" sets no minute (the text is empty))"},
        NeverCase{"AStepOutranksAValueOutOfRange",
                  {"60,*/5"},
                  R"(minute "60,*/5" sets no minute (steps are not supported))"},
        NeverCase{"Day30InFebruary",
                  {"0", "0", "30", "2"},
                  R"(day of month "30" never occurs in month "2")"},
        NeverCase{"Day31InShortMonths",
                  {"0", "0", "31", "4,6"},
                  R"(day of month "31" never occurs in months "4,6")"},
        NeverCase{"SeveralReasonsAreJoined",
                  {"*/5", "24", "31", "2,4"},
                  R"(minute "*/5" sets no minute (steps are not supported); )"
                  R"(hour "24" sets no hour (outside 0-23); )"
                  R"(day of month "31" never occurs in months "2,4")"}),
    [](const ::testing::TestParamInfo<NeverCase>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zarn
