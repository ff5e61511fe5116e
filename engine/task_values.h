#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schedule_field.h"

namespace zarn {

// A task's values as the schedule file gives them, in the order of
// kTaskValueInfo.
struct TTaskTexts {
  std::string name;
  std::string command;
  std::string parameter;
  std::string defaultDir;
  std::string minute;
  std::string hour;
  std::string dayOfMonth;
  std::string month;
  std::string dayOfWeek;
  std::string show;
  std::string wake;
  std::string enabled;
  std::string catchUp;
  std::string ifRunning;
  std::string timeLimit;

  // The text of one of the five schedule fields.
  std::string& Field(ScheduleField field);
  const std::string& Field(ScheduleField field) const;

  bool operator==(const TTaskTexts&) const = default;
};

// The values of a task, in the order of the file, the dialog and the save.
enum TTaskValue : std::uint8_t {
  tvName,
  tvCommand,
  tvParameter,
  tvDefaultDir,
  tvMinute,
  tvHour,
  tvDayOfMonth,
  tvMonth,
  tvDayOfWeek,
  tvShow,
  tvWake,
  tvEnabled,
  tvCatchUp,
  tvIfRunning,
  tvTimeLimit,
};
constexpr std::size_t kTaskValueCount = 15;

// How the task dialog offers a value: a text box, a drop-down list of its
// choices, a check box of its two choices "0" and "1" (checked for "1"), or
// nothing (the value stays as the file gives it).
enum class TValueControl : std::uint8_t { vcTextBox, vcChoice, vcCheckBox, vcNone };
// What a text box's "参照..." button picks.
enum class TValueBrowse : std::uint8_t { vbNone, vbFile, vbFolder };

// One word a value may hold and what the dialog calls it.
struct TValueChoice {
  const char* word;        // in the file: "minimized"
  const char16_t* label;   // in the dialog: "最小化"
};

// How a launch shows the program, in the order of TLaunchShow; the first is
// what any other text reads as.
inline constexpr std::array<TValueChoice, 3> kShowChoices = {{
    {"normal", u"通常"},
    {"minimized", u"最小化"},
    {"hidden", u"非表示"},
}};

// A task on or off; any other text reads as on.
inline constexpr std::array<TValueChoice, 2> kEnabledChoices = {{
    {"1", u"有効"},
    {"0", u"無効"},
}};
// A missed run made good or not; any other text reads as not.
inline constexpr std::array<TValueChoice, 2> kCatchUpChoices = {{
    {"0", u"しない"},
    {"1", u"する"},
}};
// What a due minute does while the task's previous run is still in
// progress, in the order of TIfRunning (engine/runs/if_running.h); the first
// is what any other text reads as.
inline constexpr std::array<TValueChoice, 4> kIfRunningValueChoices = {{
    {"parallel", u"並行して実行"},
    {"skip", u"実行しない"},
    {"queue", u"終了後に実行"},
    {"stop", u"実行中のものを終了して実行"},
}};

struct TaskValueInfo;
// A value's misread rule: what the reading's info line, zarncheck's warning
// and the task list's note say of a text that reads as something other than
// it says; none when it reads as it says.
using MisreadRule = std::optional<std::string> (*)(const TaskValueInfo& info, std::string_view text);
// A choice's text that names none of the choices reads as the first.
std::optional<std::string> MisreadChoice(const TaskValueInfo& info, std::string_view text);
// A time limit that names no whole minutes from 1 to 43200 reads as none;
// defined beside its reading (engine/runs/time_limit.cpp).
std::optional<std::string> MisreadTimeLimit(const TaskValueInfo& info, std::string_view text);

// What the engine and the dialog know of one value. Every reader of a
// value (the reader, the layout scan, the save, the read-back check, the
// dialog, the log) takes its element, member, default and label from here.
struct TaskValueInfo {
  TTaskValue value;
  // The child element of "task" that holds it (the name only in a version
  // "1.0" file; later ones name a task by its attribute).
  const char* element;
  std::string TTaskTexts::* member;
  // What the reader takes when the file leaves it out.
  const char* defaultText;
  // What the dialog and the save's refusals call it, and the dialog label's
  // mnemonic letter.
  const char16_t* label;
  char16_t mnemonic;
  TValueControl control;
  TValueBrowse browse;
  std::span<const TValueChoice> choices;
  // The schedule field it is, if it is one: kept without outer blanks.
  std::optional<ScheduleField> field;
  // Written in the reading's line for the task (" minute:5").
  bool inLoadLine;
  MisreadRule misread;
};

inline constexpr std::array<TaskValueInfo, kTaskValueCount> kTaskValueInfo = {{
    {tvName, "name", &TTaskTexts::name, "", u"名前", u'N', TValueControl::vcTextBox, TValueBrowse::vbNone, {},
     std::nullopt, false, nullptr},
    {tvCommand, "command", &TTaskTexts::command, "", u"コマンド", u'C', TValueControl::vcTextBox,
     TValueBrowse::vbFile, {}, std::nullopt, true, nullptr},
    {tvParameter, "parameter", &TTaskTexts::parameter, "", u"パラメータ", u'P', TValueControl::vcTextBox,
     TValueBrowse::vbNone, {}, std::nullopt, true, nullptr},
    {tvDefaultDir, "defaultdir", &TTaskTexts::defaultDir, "", u"実行ディレクトリ", u'D', TValueControl::vcTextBox,
     TValueBrowse::vbFolder, {}, std::nullopt, true, nullptr},
    {tvMinute, "minute", &TTaskTexts::minute, "*", u"分", u'M', TValueControl::vcTextBox, TValueBrowse::vbNone, {},
     ScheduleField::sfMinute, true, nullptr},
    {tvHour, "hour", &TTaskTexts::hour, "*", u"時", u'H', TValueControl::vcTextBox, TValueBrowse::vbNone, {},
     ScheduleField::sfHour, true, nullptr},
    {tvDayOfMonth, "dayofmonth", &TTaskTexts::dayOfMonth, "*", u"日", u'Y', TValueControl::vcTextBox,
     TValueBrowse::vbNone, {}, ScheduleField::sfDayOfMonth, true, nullptr},
    {tvMonth, "month", &TTaskTexts::month, "*", u"月", u'O', TValueControl::vcTextBox, TValueBrowse::vbNone, {},
     ScheduleField::sfMonth, true, nullptr},
    {tvDayOfWeek, "dayofweek", &TTaskTexts::dayOfWeek, "*", u"曜日", u'W', TValueControl::vcTextBox,
     TValueBrowse::vbNone, {}, ScheduleField::sfDayOfWeek, true, nullptr},
    {tvShow, "show", &TTaskTexts::show, "", u"起動時の表示", u'S', TValueControl::vcChoice, TValueBrowse::vbNone,
     kShowChoices, std::nullopt, false, &MisreadChoice},
    {tvWake, "wake", &TTaskTexts::wake, "", u"スリープ解除", u'\0', TValueControl::vcNone, TValueBrowse::vbNone, {},
     std::nullopt, false, nullptr},
    {tvEnabled, "enabled", &TTaskTexts::enabled, "", u"有効", u'E', TValueControl::vcCheckBox, TValueBrowse::vbNone,
     kEnabledChoices, std::nullopt, false, &MisreadChoice},
    {tvCatchUp, "catchup", &TTaskTexts::catchUp, "", u"PCが停止中で実行できなかった分を、次に確認したとき1回だけ実行", u'K',
     TValueControl::vcCheckBox, TValueBrowse::vbNone, kCatchUpChoices, std::nullopt, false, &MisreadChoice},
    {tvIfRunning, "ifrunning", &TTaskTexts::ifRunning, "", u"実行中に次の時刻が来たら", u'R', TValueControl::vcChoice,
     TValueBrowse::vbNone, kIfRunningValueChoices, std::nullopt, false, &MisreadChoice},
    {tvTimeLimit, "timelimit", &TTaskTexts::timeLimit, "", u"実行時間の上限", u'L', TValueControl::vcTextBox,
     TValueBrowse::vbNone, {}, std::nullopt, false, &MisreadTimeLimit},
}};

constexpr const TaskValueInfo& InfoOf(TTaskValue value) { return kTaskValueInfo[value]; }

constexpr bool IsSwitchWord(const char* word) { return word[0] != '\0' && word[1] == '\0' && (word[0] == '0' || word[0] == '1'); }

// A row left half done does not compile: every row in its enumerator's
// place, every member, element and label given, a choice control with its
// choices, a check box with "0" and "1", each schedule field in the fields'
// own order.
static_assert(std::ranges::all_of(kTaskValueInfo, [](const TaskValueInfo& info) {
  return kTaskValueInfo[info.value].value == info.value && info.element != nullptr && info.member != nullptr &&
         info.defaultText != nullptr && info.label != nullptr &&
         (info.control == TValueControl::vcNone || info.mnemonic != u'\0') &&
         (info.control == TValueControl::vcChoice || info.control == TValueControl::vcCheckBox) ==
             !info.choices.empty() &&
         (info.control != TValueControl::vcCheckBox ||
          (info.choices.size() == 2 && IsSwitchWord(info.choices[0].word) && IsSwitchWord(info.choices[1].word) &&
           info.choices[0].word[0] != info.choices[1].word[0]));
}));
static_assert(kTaskValueInfo.back().value == kTaskValueCount - 1);
// The fields' rows follow tvMinute in the fields' own order.
static_assert(std::ranges::all_of(kScheduleFields, [](const FieldInfo& info) {
  return kTaskValueInfo[tvMinute + static_cast<std::size_t>(info.field)].field == info.field &&
         std::ranges::count(kTaskValueInfo, std::optional(info.field), &TaskValueInfo::field) == 1;
}));
// Each text the file holds is one member: TTaskTexts has exactly the rows.
static_assert(sizeof(TTaskTexts) == kTaskValueCount * sizeof(std::string));

// Every value, in the table's order.
inline constexpr std::array<TTaskValue, kTaskValueCount> kTaskValues = [] {
  std::array<TTaskValue, kTaskValueCount> values{};
  for (std::size_t i = 0; i < kTaskValueCount; ++i) values[i] = kTaskValueInfo[i].value;
  return values;
}();

const char* TaskValueElement(TTaskValue value);
// The value a child element of a task names in a file of that format version.
std::optional<TTaskValue> TaskValueOfElement(std::string_view element, std::string_view formatVersion);
const char* TaskValueDefault(TTaskValue value);
bool IsScheduleField(TTaskValue value);

// A task as the reader makes it from an empty element: what a new task starts
// from, so that a field the user leaves alone runs at every value.
TTaskTexts DefaultTaskTexts();

std::string& TaskValueText(TTaskTexts& texts, TTaskValue value);
const std::string& TaskValueText(const TTaskTexts& texts, TTaskValue value);

// Whether a switch that only "1" turns on is on: "1" without outer blanks.
bool SwitchIsOn(std::string_view text);

// The index of the choice a text names ("minimized", in any letter case,
// without outer blanks), if it names one.
std::optional<std::size_t> NamedChoice(const TaskValueInfo& info, std::string_view text);
// The choice a text reads as: the one it names, else the first.
std::size_t ChoiceOf(const TaskValueInfo& info, std::string_view text);
// Whether a check box's text reads as its choice "1".
bool SwitchedOn(const TaskValueInfo& info, std::string_view text);

// What each value with a misread rule says of its text, in the table's order.
std::vector<std::string> MisreadValues(const TTaskTexts& texts);

}  // namespace zarn
