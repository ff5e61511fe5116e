/*
 * Checks how a written word becomes the rule for a task whose earlier run is still in progress,
 * and how the rule becomes a word again. Reading answers a rule even for bad text, so a second
 * function says whether the text was misread. The table of choices ties each rule to its word and
 * its Japanese label.
 */
#include "engine/runs/if_running.h"

#include <gtest/gtest.h>

#include <string>

namespace zarn {
namespace {

// Letter case and outer blanks aside, the four words; anything else is
// parallel, and misread unless it is empty.
TEST(IfRunning, TextsReadAsTheirRuleOrAsParallelAndMisread) {
  // The rule alone cannot tell "wait" from "parallel", as both give irParallel, so each row checks
  // the misread answer too.
  const struct {
    const char* text;
    TIfRunning rule;
    bool misread;
  } cases[] = {
      {"", TIfRunning::irParallel, false},
      {" \t\r\n", TIfRunning::irParallel, false},
      {"parallel", TIfRunning::irParallel, false},
      {"skip", TIfRunning::irSkip, false},
      {"  Queue\n", TIfRunning::irQueue, false},
      {"STOP", TIfRunning::irStop, false},
      {"sKiP", TIfRunning::irSkip, false},
      {"wait", TIfRunning::irParallel, true},
      {"skipped", TIfRunning::irParallel, true},
      {"sto p", TIfRunning::irParallel, true},
      {"skip,stop", TIfRunning::irParallel, true},
      {"\xef\xbd\x93kip", TIfRunning::irParallel, true},  // a full-width s
      {"0", TIfRunning::irParallel, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.rule, ReadIfRunning(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.misread, IsIfRunningMisread(c.text)) << '"' << c.text << '"';
  }
}

TEST(IfRunning, EachWordReadsBackAsItsRuleAndHasALabel) {
  for (const IfRunningChoice& choice : kIfRunningChoices) {
    EXPECT_EQ(choice.word, std::string(IfRunningWord(choice.value)));
    EXPECT_EQ(choice.value, ReadIfRunning(IfRunningWord(choice.value)));
    EXPECT_FALSE(IsIfRunningMisread(IfRunningWord(choice.value)));
    EXPECT_FALSE(choice.label.empty());
  }
  // The labels at 0 and 3 also hold the table to its order, with parallel first and stop fourth.
  EXPECT_EQ(u"並行して実行", kIfRunningChoices[0].label);
  EXPECT_EQ(u"実行中のものを終了して実行", kIfRunningChoices[3].label);
}

TEST(IfRunning, MisreadTextIsNamedInTheLogAndInJapanese) {
  // The log line quotes the text it was given; the Japanese sentence takes no argument and so
  // cannot name it.
  EXPECT_EQ("ifrunning \"wait\" is read as \"parallel\" (not parallel, skip, queue or stop)",
            DescribeIfRunningMisread("wait"));
  EXPECT_EQ(u"実行中の扱いは「並行して実行」として読まれます（parallel、skip、queue、stop "
            u"のどれでもありません）",
            DescribeIfRunningMisreadInJapanese());
}

}  // namespace
}  // namespace zarn
