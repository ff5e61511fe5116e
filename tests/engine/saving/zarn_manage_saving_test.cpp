// What a save does around the splicing: the refusals, the replacement and
// its failures, the backup, the log line and the reading that follows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/calendar/minute_plan.h"
#include "engine/format.h"
#include "engine/saving/task_edit_writing.h"
#include "native/cp932.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/schedule_file.h"
#include "tests/fakes/task_edit_fixture.h"

namespace zarn {
namespace {

using testing::ExpectSameTexts;
using testing::LogMessages;
using Kind = TaskEditKind;

std::string Sjis(const std::string& utf8) { return Utf8ToCp932(utf8); }

// A new task as the dialog starts it, with its name and command typed.
TTaskTexts NewTaskTexts(const std::string& name, const std::string& command) {
  TTaskTexts texts = DefaultTaskTexts();
  texts.name = name;
  texts.command = command;
  return texts;
}

constexpr const char* kTwoTasks =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<zarntab>\n"
    "  <task name='first'>\n"
    "    <command>first.bat</command>\n"
    "  </task>\n"
    "  <task name='second'>\n"
    "    <command>second.bat</command>\n"
    "    <minute>5</minute>\n"
    "  </task>\n"
    "</zarntab>\n";

class Saving : public testing::TaskEditFixture {
 protected:
  void SetUp() override { Open(kTwoTasks); }

  TTaskTexts WithMinute(size_t index, const std::string& minute) {
    TTaskTexts texts = Shown(index);
    texts.minute = minute;
    return texts;
  }

  std::vector<std::string> Log() { return LogMessages(system.files[kLogFile]); }
};

TEST_F(Saving, OldFileBecomesTheBackupEachTime) {
  Save(Kind::ekChange, 1, WithMinute(1, "10"));
  const std::string firstSave = File();
  Save(Kind::ekChange, 1, WithMinute(1, "20"));

  EXPECT_EQ(firstSave, system.files[kBackup]);
  EXPECT_NE(std::string::npos, File().find("<minute>20</minute>"));
}

struct VerbCase {
  Kind kind;
  size_t index;
  const char* line;
};

std::ostream& operator<<(std::ostream& out, const VerbCase& c) { return out << c.line; }

class SavingLogs : public Saving, public ::testing::WithParamInterface<VerbCase> {};

TEST_P(SavingLogs, OneLineNamingFileWhatAndWhichTask) {
  const VerbCase& c = GetParam();
  TTaskTexts typed = c.kind == Kind::ekAdd ? NewTaskTexts("third", "third.bat")
                                           : WithMinute(c.index, "30");
  const size_t linesBefore = Log().size();

  Save(c.kind, c.index, typed);

  const std::vector<std::string> log = Log();
  ASSERT_LT(linesBefore, log.size());
  EXPECT_EQ(std::string(kPath) + " saved: task " + c.line, log[linesBefore]);
  // Then the file is read again, as a reload reads it.
  ASSERT_LT(linesBefore + 1, log.size());
  EXPECT_EQ(std::string(kPath) + " parse start.", log[linesBefore + 1]);
}

INSTANTIATE_TEST_SUITE_P(Edits, SavingLogs,
                         ::testing::Values(VerbCase{Kind::ekChange, 0, "first changed."},
                                           VerbCase{Kind::ekAdd, 0, "third added."},
                                           VerbCase{Kind::ekDelete, 1, "second deleted."}));

TEST_F(Saving, ReadsTheFileAgainAsAReloadDoes) {
  system.ownerMessages.clear();
  system.Sleep(5 * kMsPerSecond);
  const std::int32_t runsBefore = manager.Tasks()[0]->RunCount();
  manager.Tasks()[0]->Execute();
  ASSERT_EQ(runsBefore + 1, manager.Tasks()[0]->RunCount());
  system.ownerMessages.clear();

  Save(Kind::ekChange, 1, WithMinute(1, "10"));

  EXPECT_EQ((std::vector<std::uint32_t>{WM_TASKS_RELOADED, WM_TASKS_UPDATED}), system.ownerMessages);
  EXPECT_EQ(system.FileModifiedTime(kPath), manager.FileTimeStamp());
  EXPECT_NE(45000.0, manager.FileTimeStamp());
  // The task the save left alone goes on counting.
  EXPECT_EQ(runsBefore + 1, manager.Tasks()[0]->RunCount());
}

TEST_F(Saving, NothingChangedWritesNothing) {
  const size_t linesBefore = Log().size();

  EXPECT_EQ(1u, Save(Kind::ekChange, 1, Shown(1)));

  EXPECT_EQ(kTwoTasks, File());
  EXPECT_EQ(0u, system.files.count(kBackup));
  EXPECT_EQ(linesBefore, Log().size());
}

// --- Refusals: nothing is written ---

class Refused : public Saving {
 protected:
  void ExpectNothingChanged(const std::string& file) {
    EXPECT_EQ(file, File());
    EXPECT_EQ(0u, system.files.count(kBackup));
    ASSERT_EQ(2u, manager.Tasks().size());
    EXPECT_EQ("5", Shown(1).minute);
  }
};

TEST_F(Refused, FileChangedByAnotherProgram) {
  const std::string changed = std::string(kTwoTasks) + "<!-- edited elsewhere -->\n";
  system.PutFile(kPath, changed, 45001.0);

  const std::string error = SaveError(Kind::ekChange, 1, WithMinute(1, "10"));

  EXPECT_EQ(Format(Sjis("設定ファイル( %s )は読み込んだ後にほかのプログラムで変更されたため、保存しませんでした。"
                        "設定ファイルを開き直してから、もう一度編集してください。")
                       .c_str(),
                   kPath),
            error);
  ExpectNothingChanged(changed);
}

TEST_F(Refused, RemovedFileSaysItIsGoneAndWritesNothing) {
  system.RemoveFile(kPath);

  const std::string error = SaveError(Kind::ekChange, 1, WithMinute(1, "10"));

  EXPECT_EQ(
      Format(Sjis("設定ファイル( %s )は削除されたか移動されたため、保存しませんでした。").c_str(),
             kPath),
      error);
  EXPECT_EQ(0u, system.files.count(kPath)) << "no file made in its place";
  EXPECT_EQ(0u, system.files.count(kBackup));
  ASSERT_EQ(2u, manager.Tasks().size());
  EXPECT_EQ("5", Shown(1).minute);
}

TEST_F(Refused, ReadOnlyFileNamedWithTheSystemsReason) {
  system.unwritable.insert(kPath);

  const std::string error = SaveError(Kind::ekChange, 1, WithMinute(1, "10"));

  EXPECT_EQ(Format(Sjis("設定ファイル( %s )を保存できませんでした。変更は書き込まれていません。\n%s").c_str(), kPath,
                   "Access is denied"),
            error);
  ExpectNothingChanged(kTwoTasks);
}

TEST_F(Refused, WriteFailingHalfWayLeavesTheOldFile) {
  system.failReplaceAfterBytes = 40;
  const size_t linesBefore = Log().size();

  const std::string error = SaveError(Kind::ekChange, 1, WithMinute(1, "10"));

  EXPECT_NE(std::string::npos, error.find("There is not enough space on the disk"));
  EXPECT_EQ(40u, system.abandonedReplacement.size());
  EXPECT_EQ(0u, system.files.count(std::string("C:\\data\\") + testing::FakeSystem::kReplacementName));
  ExpectNothingChanged(kTwoTasks);
  EXPECT_EQ(linesBefore, Log().size());
}

// The event log mirrors the file's log: nothing for a refused save, the
// save's line before the reading's for one that went through.
TEST_F(Refused, EventLogGetsTheLinesOnlyOfASaveThatWentThrough) {
  manager.SetWriteToEventLog(true);
  system.failReplaceAfterBytes = 40;
  EXPECT_NE("", SaveError(Kind::ekChange, 1, WithMinute(1, "10")));
  EXPECT_TRUE(system.events.empty());

  system.failReplaceAfterBytes.reset();
  Save(Kind::ekChange, 1, WithMinute(1, "10"));
  ASSERT_LE(2u, system.events.size());
  EXPECT_EQ(std::string(kPath) + " saved: task second changed.", system.events[0].text);
  EXPECT_EQ(std::string(kPath) + " parse start.", system.events[1].text);
}

// A save whose reading runs across midnight: its lines wait for the outcome
// however many day files they fall in.
struct MidnightCase {
  const char* title;
  bool refused;
};

std::ostream& operator<<(std::ostream& out, const MidnightCase& c) { return out << c.title; }

class SavingAcrossMidnight : public Saving, public ::testing::WithParamInterface<MidnightCase> {};

TEST_P(SavingAcrossMidnight, LogsItsLinesOnlyWhenSavedEachInItsDaysFile) {
  constexpr const char* kNextDay = "C:\\zarn\\log\\2024-05-02.log";
  const std::string dayBefore = system.files[kLogFile];
  system.SetNow(EncodeDateTime({2024, 5, 1, 23, 59, 58, 0}));
  system.clockReadMs = kMsPerSecond;
  if (GetParam().refused) system.failReplaceAfterBytes = 40;

  const std::string error = SaveError(Kind::ekChange, 1, WithMinute(1, "10"));
  system.clockReadMs = 0;

  if (GetParam().refused) {
    EXPECT_NE("", error);
    EXPECT_EQ(dayBefore, system.files[kLogFile]);
    EXPECT_EQ(0u, system.files.count(kNextDay));
    return;
  }
  EXPECT_EQ("", error);
  // Each line in the file of the day its stamp names, and both days have some.
  const std::string first = system.files[kLogFile].substr(dayBefore.size());
  const std::string second = system.files[kNextDay];
  ASSERT_NE("", first) << "the reading did not start before midnight";
  ASSERT_NE("", second);
  for (const auto& [text, day] : {std::pair{first, "2024/05/01 "}, std::pair{second, "2024/05/02"}}) {
    for (size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2) {
      EXPECT_EQ(day, text.substr(at, std::string(day).size())) << text;
    }
  }
  const std::vector<std::string> secondDay = LogMessages(second);
  EXPECT_EQ(std::string(kPath) + " saved: task second changed.", secondDay.front());
  EXPECT_EQ(std::string(kPath) + " parse end.", secondDay.back());
  EXPECT_EQ(std::string(kPath) + " parse start.", LogMessages(first).front());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SavingAcrossMidnight,
                         ::testing::Values(MidnightCase{"Refused", true}, MidnightCase{"Saved", false}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(Refused, IndexBeyondTheList) {
  const std::string error = SaveError(Kind::ekDelete, 2);

  EXPECT_EQ(Format(Sjis("編集するタスクが設定ファイル( %s )に見つかりません。設定ファイルを開き直してください。").c_str(),
                   kPath),
            error);
  ExpectNothingChanged(kTwoTasks);
}

TEST_F(Refused, WhileATaskIsBeingChecked) {
  std::string error;
  system.launchResult = [&](const testing::Launch&) {
    error = SaveError(Kind::ekChange, 1, WithMinute(1, "10"));
    return 42;
  };
  system.SetNow(EncodeDateTime({2024, 5, 1, 12, 0, 0, 0}));
  manager.SetEnabled(true);
  system.RunFor(3 * kMsPerSecond);

  EXPECT_EQ(Sjis("タスクの確認中のため保存できませんでした。少し待ってから、もう一度保存してください。"), error);
  EXPECT_EQ(kTwoTasks, File());
}

struct StructureCase {
  const char* title;
  std::string document;
  Kind kind;
  size_t index;
  std::function<void(TTaskTexts&)> edit;
};

std::ostream& operator<<(std::ostream& out, const StructureCase& c) { return out << c.title; }

class UnusualStructure : public testing::TaskEditFixture,
                         public ::testing::WithParamInterface<StructureCase> {};

TEST_P(UnusualStructure, IsLeftToTheTextEditor) {
  const StructureCase& c = GetParam();
  Open(c.document);
  TTaskTexts typed = c.kind == Kind::ekAdd ? NewTaskTexts("n", "n.bat")
                                           : Shown(c.index);
  c.edit(typed);

  const std::string error = SaveError(c.kind, c.index, typed);

  EXPECT_EQ(UnusualStructureMessage(system, kPath), error);
  EXPECT_EQ(c.document, File());
  EXPECT_EQ(0u, system.files.count(kBackup));
}

void NewMinute(TTaskTexts& texts) { texts.minute = "42"; }

INSTANTIATE_TEST_SUITE_P(
    Files, UnusualStructure,
    ::testing::Values(
        StructureCase{"EndTagWithoutStartTag",
                      "<zarntab>\n <task name='a'><command>a</command></task>\n </task>\n</zarntab>\n",
                      Kind::ekChange, 0, NewMinute},
        StructureCase{"TaskInsideATask",
                      "<zarntab><task name='a'><task name='b'><command>b</command></task></task></zarntab>",
                      Kind::ekDelete, 0, NewMinute},
        StructureCase{"ValueGivenTwice",
                      "<zarntab><task name='a'><minute>1</minute><minute>2</minute></task></zarntab>",
                      Kind::ekChange, 0, NewMinute},
        StructureCase{"TextAfterTheValuesEndTag",
                      "<zarntab><task name='a'><minute>1</minute>9<command>x</command></task></zarntab>",
                      Kind::ekChange, 0, NewMinute},
        StructureCase{"ElementInsideTheValue",
                      "<zarntab><task name='a'><minute>1<b/>2</minute></task></zarntab>", Kind::ekChange, 0,
                      NewMinute},
        StructureCase{"UnquotedName", "<zarntab><task name=a><command>x</command></task></zarntab>",
                      Kind::ekChange, 0, [](TTaskTexts& t) { t.name = "b"; }},
        // An empty root tag with tasks after it: the reader reads them, but
        // no root holds them for a new one to join.
        StructureCase{"TasksAfterAnEmptyRoot", "<zarntab/>\n<task name='a'><command>a</command></task>\n",
                      Kind::ekAdd, 0, [](TTaskTexts&) {}},
        // The reader files the "9" under the instruction's target: a new
        // minute element before it would not read back, which the reading of
        // the new bytes finds.
        StructureCase{"InstructionNamedLikeAValue",
                      "<zarntab><task name='a'><command>a</command><?minute?>9</task></zarntab>", Kind::ekChange,
                      0, NewMinute}));

// --- The scheduler runs on across a save ---

struct MomentCase {
  const char* title;
  std::int64_t secondInMinute;
};

std::ostream& operator<<(std::ostream& out, const MomentCase& c) { return out << c.title; }

class SavingWhileRunning : public ::testing::TestWithParam<MomentCase> {
 protected:
  static constexpr const char* kPath = "C:\\sched\\zarntab.xml";

  // Reads the tasks and runs the scheduler from noon into 12:04, to the
  // parameter's second, recording the minute of every launch.
  void RunUntilTheSave(const std::vector<testing::TaskSpec>& tasks) {
    system.PutFile(kPath, testing::ScheduleXml(tasks), EncodeDateTime({2024, 5, 1, 11, 0, 0, 0}));
    manager.SetFileName(kPath);
    system.launchResult = [this](const testing::Launch& launch) {
      runMinutes[launch.file].push_back(WallMinuteOfMs(system.WallMs()));
      return 42;
    };
    system.SetNow(FromMilliseconds(noon));
    manager.SetEnabled(true);
    system.RunFor(4 * kMsPerMinute + GetParam().secondInMinute * kMsPerSecond);
  }

  testing::FakeSystem system;
  IdlePtr<TZarnManage> ownedManager = MakeIdlePtr<TZarnManage>(system);
  TZarnManage& manager = *ownedManager;
  const std::int64_t noon = ToMilliseconds(EncodeDateTime({2024, 5, 1, 12, 0, 0, 0}));
  std::map<std::string, std::vector<std::int64_t>> runMinutes;
};

// Every minute from 12:00 to 12:09 runs the every-minute task exactly once,
// wherever in 12:04 the save falls; the edited task runs from its next minute.
TEST_P(SavingWhileRunning, NoMinuteTwiceNoneSkipped) {
  RunUntilTheSave({{"every", "every.bat"}, {"later", "later.bat", "59"}});

  TTaskTexts later = manager.Tasks()[1]->Texts();
  later.minute = "*";
  manager.SaveTaskEdit(TTaskEdit{TaskEditKind::ekChange, 1, later});
  system.RunUntil(system.MonotonicMs() + noon + 10 * kMsPerMinute - 1 - system.WallMs());

  std::vector<std::int64_t> everyMinute;
  for (std::int64_t minute = WallMinuteOfMs(noon); minute < WallMinuteOfMs(noon) + 10; ++minute) everyMinute.push_back(minute);
  EXPECT_EQ(everyMinute, runMinutes["every.bat"]);
  const std::vector<std::int64_t> afterSave(everyMinute.begin() + 5, everyMinute.end());
  EXPECT_EQ(afterSave, runMinutes["later.bat"]);
  EXPECT_TRUE(system.shownErrors.empty());
}

// A save refused half-way brings the old list back, and the checks after it
// ask that list: every task runs by its old fields, none by the refused ones.
TEST_P(SavingWhileRunning, RefusedSaveRunsTheTasksAsTheyWere) {
  RunUntilTheSave({{"every", "every.bat"}, {"later", "later.bat", "59"}, {"last", "last.bat", "*"}});

  // Refused edits of both ways: one task to run, one never to run again.
  for (const auto& [index, minute] : {std::pair<size_t, const char*>{1, "*"}, {0, "59"}}) {
    TTaskTexts edited = manager.Tasks()[index]->Texts();
    edited.minute = minute;
    system.failReplaceAfterBytes = 40;
    EXPECT_THROW(manager.SaveTaskEdit(TTaskEdit{TaskEditKind::ekChange, index, edited}), EInOutError);
  }
  system.RunUntil(system.MonotonicMs() + noon + 10 * kMsPerMinute - 1 - system.WallMs());

  std::vector<std::int64_t> everyMinute;
  for (std::int64_t minute = WallMinuteOfMs(noon); minute < WallMinuteOfMs(noon) + 10; ++minute) everyMinute.push_back(minute);
  EXPECT_EQ(everyMinute, runMinutes["every.bat"]);
  EXPECT_EQ(everyMinute, runMinutes["last.bat"]);
  EXPECT_EQ(0u, runMinutes.count("later.bat"));
  EXPECT_TRUE(system.shownErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(Moments, SavingWhileRunning,
                         ::testing::Values(MomentCase{"JustAfterTheCheck", 3}, MomentCase{"MidMinute", 30},
                                           MomentCase{"JustBeforeTheNextCheck", 59}));

// --- What a save keeps of the runs ---

constexpr const char* kThreeTasks =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<zarntab>\n"
    "  <task name='first'>\n"
    "    <command>first.bat</command>\n"
    "  </task>\n"
    "  <task name='second'>\n"
    "    <command>second.bat</command>\n"
    "  </task>\n"
    "  <task name='third'>\n"
    "    <command>third.bat</command>\n"
    "  </task>\n"
    "</zarntab>\n";

// What a task has of its runs.
struct RunState {
  std::int32_t runs = 0;
  std::int32_t errors = 0;
  TDateTime lastRun = 0;
  std::int32_t resultCode = 0;
  std::string resultText;
  bool operator==(const RunState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RunState& s) {
  return out << s.runs << "/" << s.errors << " at " << s.lastRun << " #" << s.resultCode << " " << s.resultText;
}

RunState RunStateOf(const TCronTask& task) {
  return {task.RunCount(), task.ErrorCount(), task.LastRun(), task.ResultCode(), task.ResultText()};
}

struct KeepCase {
  const char* name;
  Kind kind;
  size_t index;
  // What the edit does to the texts of the task at index (change).
  void (*edit)(TTaskTexts& texts);
  // Each task after the save: the name of the one before whose runs it
  // keeps, or "" for a task that starts afresh.
  std::vector<std::string> keeps;
  // The task run last after the save, "" for none.
  const char* lastTask;
};

void PrintTo(const KeepCase& c, std::ostream* out) { *out << c.name; }

// Three tasks with runs of their own: first once, second twice and failing,
// third three times, the last run of all.
class SavingKeepsRuns : public testing::TaskEditFixture, public ::testing::WithParamInterface<KeepCase> {
 protected:
  void SetUp() override {
    Open(kThreeTasks);
    system.launchResult = [](const testing::Launch& launch) { return launch.file == "second.bat" ? 2 : 42; };
    for (size_t task = 0; task < 3; ++task) {
      for (size_t run = 0; run <= task; ++run) {
        system.Sleep(kMsPerMinute);
        manager.ExecuteByHand(*manager.Tasks()[task]);
      }
    }
    for (const auto& task : manager.Tasks()) before[task->Name()] = RunStateOf(*task);
  }

  std::map<std::string, RunState> before;
};

TEST_P(SavingKeepsRuns, EveryTaskTheSaveLeftAloneKeepsItsRunsAndTheEditedOneStartsAfresh) {
  const KeepCase& c = GetParam();
  TTaskTexts typed;
  if (c.kind == Kind::ekAdd) {
    typed = DefaultTaskTexts();
    typed.name = "fourth";
    typed.command = "fourth.bat";
  } else if (c.kind == Kind::ekChange) {
    typed = Shown(c.index);
    c.edit(typed);
  }
  ASSERT_EQ(3, before["third"].runs);
  ASSERT_EQ(2, before["second"].errors);

  Save(c.kind, c.index, typed);

  ASSERT_EQ(c.keeps.size(), manager.Tasks().size());
  for (size_t i = 0; i < c.keeps.size(); ++i) {
    const TCronTask& task = *manager.Tasks()[i];
    EXPECT_EQ(c.keeps[i].empty() ? RunState{} : before[c.keeps[i]], RunStateOf(task)) << task.Name();
  }
  const TCronTask* last = manager.GetLastTask();
  EXPECT_EQ(std::string(c.lastTask), last ? last->Name() : "");
  EXPECT_EQ(last ? last->GetResultText() : "", manager.GetLastResultText());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SavingKeepsRuns,
    ::testing::Values(
        KeepCase{"ChangeTheMiddle", Kind::ekChange, 1, [](TTaskTexts& t) { t.minute = "5"; },
                 {"first", "", "third"}, "third"},
        KeepCase{"RenameTheFirst", Kind::ekChange, 0, [](TTaskTexts& t) { t.name = "premier"; },
                 {"", "second", "third"}, "third"},
        KeepCase{"TurnTheLastRunOff", Kind::ekChange, 2, [](TTaskTexts& t) { t.enabled = "0"; },
                 {"first", "second", ""}, ""},
        KeepCase{"Add", Kind::ekAdd, 0, nullptr, {"first", "second", "third", ""}, "third"},
        KeepCase{"DeleteTheFirst", Kind::ekDelete, 0, nullptr, {"second", "third"}, "third"},
        KeepCase{"DeleteTheMiddle", Kind::ekDelete, 1, nullptr, {"first", "third"}, "third"},
        KeepCase{"DeleteTheLastRun", Kind::ekDelete, 2, nullptr, {"first", "second"}, ""}));

// Tasks are matched by their place and their texts: two tasks with the same
// texts each keep their own runs, and a refused save changes no count.
TEST_F(Saving, TwinTasksEachKeepTheirOwnRunsAndARefusedSaveKeepsEveryCount) {
  Open("<zarntab>\n  <task><command>twin.bat</command></task>\n  <task><command>twin.bat</command></task>\n"
       "  <task><command>edit.bat</command></task>\n</zarntab>\n");
  manager.ExecuteByHand(*manager.Tasks()[1]);
  manager.ExecuteByHand(*manager.Tasks()[1]);
  manager.ExecuteByHand(*manager.Tasks()[0]);

  TTaskTexts typed = Shown(2);
  typed.minute = "7";
  Save(Kind::ekChange, 2, typed);
  EXPECT_EQ(1, manager.Tasks()[0]->RunCount());
  EXPECT_EQ(2, manager.Tasks()[1]->RunCount());

  system.PutFile(kPath, File() + "<!-- edited elsewhere -->", system.FileModifiedTime(kPath) + 1);
  typed.minute = "8";
  EXPECT_NE("", SaveError(Kind::ekChange, 2, typed));
  EXPECT_EQ(1, manager.Tasks()[0]->RunCount());
  EXPECT_EQ(2, manager.Tasks()[1]->RunCount());
}

// A reading of the file after an outside edit knows nothing of the runs
// before it: every task starts afresh, even one whose element is unchanged.
TEST_F(Saving, AReloadAfterAnOutsideEditStartsEveryCountAfresh) {
  Open(kThreeTasks);
  for (const auto& task : manager.Tasks()) manager.ExecuteByHand(*task);
  TTaskTexts typed = Shown(1);
  typed.minute = "9";
  Save(Kind::ekChange, 1, typed);
  ASSERT_EQ(1, manager.Tasks()[0]->RunCount());

  // The counts as the window sees them when the check's reload tells it.
  std::vector<RunState> atReload;
  system.onOwnerMessage = [&](std::uint32_t message) {
    if (message != WM_TASKS_RELOADED) return;
    for (const auto& task : manager.Tasks()) atReload.push_back(RunStateOf(*task));
  };
  system.PutFile(kPath, File() + "\n", system.FileModifiedTime(kPath) + 1);
  manager.SetEnabled(true);
  system.RunFor(2 * kMsPerMinute);
  manager.SetEnabled(false);

  EXPECT_EQ(std::vector<RunState>(3), atReload);
  const std::vector<std::string> log = Log();
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), std::string(kPath) + " was modified. reload."));
}

}  // namespace
}  // namespace zarn
