/*
 * Checks the wording of the balloon that reports failed launches, bad run ends and configuration
 * file trouble. Small builders make TCheckFailure values that differ in just the fields that
 * decide the wording, and one table feeds them to FailureBalloonText with a limit of 255 UTF-16
 * units. The first failure in the list is spelled out; the others are only counted. A second test
 * goes to ShellRunErrorText, the source of the reasons for launch codes.
 */
#include "ui/failure_balloon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_watch.h"
#include "platform/ansi_text.h"

namespace zarn {

namespace {

// Any non-null address marks a launch; the text never reads the task.
const TCronTask* const kSomeTask = reinterpret_cast<const TCronTask*>(&kSomeTask);

// The non-null task together with an empty ended makes this a refused launch; resultCode then
// picks the reason.
TCheckFailure Launch(const std::string& name, std::int32_t code) {
  return {.task = kSomeTask, .generation = 1, .name = name, .resultCode = code, .reason = {}, .ended = {}};
}

// With no task, name carries the path of the configuration file and reason is shown as it stands
// on the second line.
TCheckFailure Reading(const std::string& path, const std::string& reason) {
  return {.task = nullptr, .generation = 0, .name = path, .resultCode = 0, .reason = reason, .ended = {}};
}

// A run that ended badly: task is the listed task of its name.
TCheckFailure Ended(const std::string& name, std::uint32_t exitCode,
                    TStopCause cause = TStopCause::scNone) {
  // Filling ended is what separates this from Launch: the text then speaks of the exit code or the
  // stop cause, and resultCode plays no part.
  return {.task = kSomeTask,
          .generation = 1,
          .name = name,
          .resultCode = 0,
          .reason = {},
          .ended = TRunEndFailure{exitCode, cause}};
}

// Starts from a plain reading failure, so the kind of trouble alone changes the sentence.
// ftRemoved brings its own second line, which is why its case passes an empty reason.
TCheckFailure FileTrouble(const std::string& path, TFileTrouble trouble,
                          const std::string& reason) {
  TCheckFailure failure = Reading(path, reason);
  failure.fileTrouble = trouble;
  return failure;
}

TEST(FailureBalloonText, NamesTheFirstFailureWithItsReasonAndCountsTheRest) {
  // Longer than the limit by itself, so the name has to be cut however short the rest is.
  const std::string longName(300, 'n');
  // The count leaves out the failure already named: a list of three gives 2. The line is 15 units
  // long, so the long name case keeps 255 - 15 = 240 units of the first failure.
  const std::wstring more = L"\nほかに 2 件失敗しました。";
  // A name the ANSI code page cannot hold, with a character outside the BMP.
  const std::wstring fullName = L"donn\u00e9es \u8fd9 \U00020BB7 \U0001F600";
  // Exit code 3 is expected in decimal but 0xC0000005 in hex, and a time limit replaces the exit
  // code altogether. In the surrogate case the opening takes 4 units and the letters 250; the pair
  // would fill units 255 and 256, so the text stops at 254.
  const struct {
    const char* name;
    std::vector<TCheckFailure> failures;
    std::wstring expected;
  } cases[] = {
      {"one launch",
       {Launch("backup", 2)},
       L"ﾀｽｸ「backup」を実行できませんでした。\nﾌｧｲﾙが見つかりません。(ｺｰﾄﾞ 2)"},
      {"a launch first, then others",
       {Launch("a", 31), Launch("b", 2), Reading("x.xml", "bad")},
       L"ﾀｽｸ「a」を実行できませんでした。\n関連付けられたｱﾌﾟﾘｹｰｼｮﾝがありません。(ｺｰﾄﾞ 31)" + more},
      {"a task named in full",
       {Launch(TaskTextOfWide(fullName), 2)},
       L"ﾀｽｸ「" + fullName + L"」を実行できませんでした。\nﾌｧｲﾙが見つかりません。(ｺｰﾄﾞ 2)"},
      {"a reading",
       {Reading("C:\\z\\zarntab.xml", "why")},
       L"設定ﾌｧｲﾙ「C:\\z\\zarntab.xml」を読み込めませんでした。\nwhy"},
      {"a file that went",
       {FileTrouble("C:\\z.xml", ftRemoved, "")},
       L"設定ﾌｧｲﾙ「C:\\z.xml」が見つかりません。\n読み込み済みのﾀｽｸで実行を続けます。"},
      {"a file read by guess",
       {FileTrouble("C:\\z.xml", ftReadByGuess, WideToAnsi(L"3行5列: 理由"))},
       L"設定ﾌｧｲﾙ「C:\\z.xml」は正しい形式ではなく、推測で読み込みました。\n3行5列: 理由"},
      {"a file that could not be read",
       {FileTrouble("x.xml", ftUnreadable, "bad")},
       L"設定ﾌｧｲﾙ「x.xml」を読み込めませんでした。\nbad"},
      {"a code without a text of its own",
       {Launch("t", 7)},
       L"ﾀｽｸ「t」を実行できませんでした。\n起動できませんでした。(ｺｰﾄﾞ 7)"},
      {"a run that ended with exit code 3",
       {Ended("backup", 3)},
       L"ﾀｽｸ「backup」は終了ｺｰﾄﾞ 3 で終了しました。"},
      {"a crash, then a queued launch the shell refused and another end",
       {Ended("crash", 0xC0000005u), Launch("queued", 2), Ended("b", 1)},
       L"ﾀｽｸ「crash」は終了ｺｰﾄﾞ 0xC0000005 で終了しました。" + more},
      {"a run ended for its time limit",
       {Ended("hangs", kStopExitCode, TStopCause::scTimeLimit)},
       L"ﾀｽｸ「hangs」は時間の上限で終了しました。"},
      {"a queued launch the shell refused, then an end",
       {Launch("queued", 2), Ended("b", 1)},
       L"ﾀｽｸ「queued」を実行できませんでした。\nﾌｧｲﾙが見つかりません。(ｺｰﾄﾞ 2)\nほかに 1 "
       L"件失敗しました。"},
      // A long first failure gives way to the count.
      {"a long name",
       {Launch(longName, 0), Launch("b", 2), Launch("c", 2)},
       (L"ﾀｽｸ「" + std::wstring(longName.begin(), longName.end())).substr(0, 255 - more.size()) +
           more},
      // Never half of a surrogate pair: the cut falls before the pair.
      {"a long name ending in a pair",
       {Launch(std::string(250, 'n') + TaskTextOfWide(L"\U0001F600"), 0)},
       L"ﾀｽｸ「" + std::wstring(250, L'n')},
  };
  for (const auto& c : cases) {
    const std::wstring text = FailureBalloonText(c.failures, 255);
    EXPECT_EQ(c.expected, text) << c.name;
    // The size counts UTF-16 units, not characters, so a character outside the BMP uses two of the
    // 255.
    EXPECT_LE(text.size(), 255u) << c.name;
  }
}

TEST(FailureBalloonText, EveryResultCodeOfTheShellHasAJapaneseReason) {
  // A code without a text of its own gives the general sentence; the codes below must each differ
  // from it.
  const std::wstring other = ShellRunErrorText(-1);
  for (const std::int32_t code : {0, 2, 3, 5, 8, 11, 26, 27, 28, 29, 30, 31, 32}) {
    const std::wstring text = ShellRunErrorText(code);
    EXPECT_NE(other, text) << code;
    // Ending in the full stop shows that the number in parentheses seen in the balloon is not part
    // of this text. back() also needs the text to be non-empty.
    EXPECT_EQ(L'。', text.back()) << code;
  }
}

}  // namespace

}  // namespace zarn
