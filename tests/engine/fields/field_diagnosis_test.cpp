/*
 * Checks what users are told about cron fields that are misread or that keep a task from running.
 * Field texts become a task, and from its fields come three kinds of message: warnings for fields
 * that set less or other values than they seem to, reasons why a task is never due, and one note
 * per task that chooses between the two. The never-due cases also run the search on the task's
 * slots, so a reason is accepted only when there really is no run. Messages are compared word for
 * word, which makes a change of wording a change to these tables.
 */
#include "engine/fields/field_diagnosis.h"
#include "engine/scheduler/task_diagnosis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calendar/next_run.h"
#include "tests/fakes/task_fixture.h"

namespace zarn {
namespace {

using testing::Fields;
using testing::TaskFixture;

// --- Fields that read as other than they seem ---

struct MisreadCase {
  const char* title;
  // The order is minute, hour, day of month, month, day of week; a case can stop after the last
  // field that matters to it.
  Fields fields;
  // Each text quotes the field as written, then the values it really sets, then the cause. An
  // empty list states that the field reads as it looks, or that another message covers it.
  std::vector<std::string> warnings;
};

// TaskFixture supplies MakeTask, which builds the task from the case's field texts.
class FieldDiagnosisMisread : public TaskFixture, public ::testing::TestWithParam<MisreadCase> {};

// Comparing the whole list also checks that fields are reported in their own order, once each, and
// that sound fields stay silent.
TEST_P(FieldDiagnosisMisread, TellsWhatTheFieldIsReadAsAndWhy) {
  std::vector<std::string> warnings;
  for (const MisreadField& misread : MisreadFields(MakeTask(GetParam().fields))) {
    warnings.push_back(DescribeMisread(misread));
  }
  EXPECT_EQ(GetParam().warnings, warnings);
}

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
        MisreadCase{"ANameAfterASecondDash",
                    {"1-3-MON"},
                    {R"(minute "1-3-MON" is read as "1-3" (names are not supported))"}},
        MisreadCase{"AStepInsideARangeReadsAsItsStart",
                    {"0", "0-23/2"},
                    {R"(hour "0-23/2" is read as "0" (steps are not supported))"}},
        MisreadCase{"AStepInAListLeavesTheOtherPieces",
                    {"5,*/15"},
                    {R"(minute "5,*/15" is read as "5" (steps are not supported))"}},
        MisreadCase{"SevenForSundayLeavesSaturdayAlone",
                    {"0", "0", "*", "*", "6,7"},
                    {R"(day of week "6,7" is read as "6" (Sunday is 0, not 7))"}},
        MisreadCase{"ARangeUpToSevenStopsAtSaturday",
                    {"0", "0", "*", "*", "5-7"},
                    {R"(day of week "5-7" is read as "5-6" (Sunday is 0, not 7))"}},
        MisreadCase{"SevenBesideSundayReadsAsItLooks", {"0", "0", "*", "*", "0,6,7"}, {}},
        MisreadCase{"ARangeOverTheWholeWeekWithSevenReadsAsItLooks",
                    {"0", "0", "*", "*", "0-7"},
                    {}},
        MisreadCase{"SevenInAnotherFieldIsAPlainNumber", {"7", "7", "7", "7"}, {}},
        MisreadCase{"AWildcardInAListIsNoNumber",
                    {"0", "0", "*", "*", "*,0"},
                    {R"(day of week "*,0" is read as "0" ("*" counts only as the whole field))"}},
        MisreadCase{"AQuestionMarkBesideADay",
                    {"0", "0", "1,?"},
                    {R"(day of month "1,?" is read as "1" ("?" is not supported))"}},
        MisreadCase{"LastDayOfTheMonth",
                    {"0", "0", "1,4-10,L"},
                    {R"(day of month "1,4-10,L" is read as "1,4-10" (L, W and # are not supported))"}},
        MisreadCase{"NearestWeekdayAndNthWeekday",
                    {"0", "0", "1,15W", "*", "1-5,5#3"},
                    {R"(day of month "1,15W" is read as "1" (L, W and # are not supported))",
                     R"(day of week "1-5,5#3" is read as "1-5" (L, W and # are not supported))"}},
        MisreadCase{"ARangeReachingOutOfTheField",
                    {"50-70"},
                    {R"(minute "50-70" is read as "50-59" (outside 0-59))"}},
        MisreadCase{"AValueOutOfRangeBesideOneInRange",
                    {"0,60", "0", "1,32"},
                    {R"(minute "0,60" is read as "0" (outside 0-59))",
                     R"(day of month "1,32" is read as "1" (outside 1-31))"}},
        MisreadCase{"AReversedRangeBesideAValue",
                    {"0", "22-2,12"},
                    {R"(hour "22-2,12" is read as "12" (a range must run from low to high))"}},
        MisreadCase{"ABlankAfterANumber",
                    {"1 ,2"},
                    {R"(minute "1 ,2" is read as "2" (only spaces before a number are allowed))"}},
        MisreadCase{"BlanksAroundTheDashOfARange",
                    {"0", "1 - 3"},
                    {R"(hour "1 - 3" is read as "0-3" (only spaces before a number are allowed))"}},
        MisreadCase{"ALeadingMinusMakesARange",
                    {"-5"},
                    {R"(minute "-5" is read as "0-5" (only *, numbers, ranges and comma lists are supported))"}},
        MisreadCase{"ASecondDashIsIgnored",
                    {"1-3-5"},
                    {R"(minute "1-3-5" is read as "1-3" (only *, numbers, ranges and comma lists are supported))"}},
        MisreadCase{"TheMostTellingCauseOfAFieldIsGiven",
                    {"0,60,*/5,MON"},
                    {R"(minute "0,60,*/5,MON" is read as "0" (steps are not supported))"}},
        MisreadCase{"HexadecimalNumbersReadAsTheySeem", {"$A", "0x0A", "*", "*", "*"}, {}},
        MisreadCase{"LeadingSpacesAndEmptyPiecesReadAsTheyLook", {"1, 2,,3", "+5"}, {}},
        MisreadCase{"PlainFields", {"0,30", "9-17", "*", "*", "1-5"}, {}}),
    [](const auto& info) { return std::string(info.param.title); });

// --- Never due ---

struct NeverCase {
  const char* title;
  Fields fields;
  // The exact wording; several reasons are joined by "; ".
  std::string reason;
};

// Kept apart from the misread cases because a field that sets nothing, such as month "JAN", must
// show up here and not there.
class FieldDiagnosisNeverDue : public TaskFixture, public ::testing::TestWithParam<NeverCase> {};

TEST_P(FieldDiagnosisNeverDue, FindsNoRunAndSaysWhy) {
  const NeverCase& c = GetParam();
  const TCronTask& task = MakeTask(c.fields);
  // A task gets all its reasons in one text, so the user can mend the fields in one go.
  EXPECT_EQ(c.reason, DescribeReasons(NeverDueReasons(task)));
  // Ties the message to the schedule: a reason given for a task that does run would fail here,
  // even if its wording were right.
  EXPECT_TRUE(NextRuns(task.Slots(), {2024, 1, 1, 0, 0}, 1).empty());
}

// Most cases have one field that sets no value. A range that runs backwards is one of them, and so
// is "5-", whose missing end counts as 0. Weekday 7 gets its own text about Sunday instead of the
// general one about the range 0-6. The blanks of "  " are dropped before the field is quoted, so
// the message shows "". Day 30 in month 2 and day 31 in months 4 and 6 are valid values that no
// year brings together; the text says "month" or "months" to suit the list.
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
                  R"(day of week "7" sets no day of week (Sunday is 0, not 7))"},
        NeverCase{"AQuestionMarkAlone",
                  {"0", "0", "?"},
                  R"(day of month "?" sets no day of month ("?" is not supported))"},
        NeverCase{"TheLastDayAlone",
                  {"0", "0", "L"},
                  R"(day of month "L" sets no day of month (L, W and # are not supported))"},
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

// --- One note per task, for the log and the window ---

struct NoteCase {
  const char* title;
  Fields fields;
  // Empty when there is nothing to tell, so a task with sound fields adds no text.
  std::string note;
};

class FieldDiagnosisNote : public TaskFixture, public ::testing::TestWithParam<NoteCase> {};

// A task that can't run gets only that message, as the finer points of its other fields don't
// matter until it does run.
TEST_P(FieldDiagnosisNote, SaysWhyATaskNeverRunsElseHowItIsMisread) {
  EXPECT_EQ(GetParam().note, TaskFieldNote(MakeTask(GetParam().fields)));
}

// In the second case hour "0-23/2" is misread too, yet the note speaks only of the minute that
// stops the task, after the words "never runs: ". In the third the task does run, so both misread
// fields are listed in field order, joined by "; " and without that prefix.
INSTANTIATE_TEST_SUITE_P(
    Diagnosis, FieldDiagnosisNote,
    ::testing::Values(
        NoteCase{"APlainTask", {"0", "9-17", "*", "*", "1-5"}, ""},
        NoteCase{"NeverRunningOutranksAMisreadField",
                 {"*/5", "0-23/2"},
                 R"(never runs: minute "*/5" sets no minute (steps are not supported))"},
        NoteCase{"MisreadFieldsAreJoined",
                 {"0", "0-23/2", "*", "*", "6,7"},
                 R"(hour "0-23/2" is read as "0" (steps are not supported); )"
                 R"(day of week "6,7" is read as "6" (Sunday is 0, not 7))"}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace zarn
