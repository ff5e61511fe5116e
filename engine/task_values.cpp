/*
 * Looks up and interprets a task's values through the rows of kTaskValueInfo, whose member
 * pointers pick the string in TTaskTexts. Choice texts all go through NamedChoice: where it finds
 * no match, ChoiceOf falls back to the first choice and MisreadChoice words a note about it.
 */
#include "engine/task_values.h"

#include "engine/schedule_vocabulary.h"
#include "engine/text_utils.h"

namespace zarn {

std::string& TTaskTexts::Field(ScheduleField field) {
  // The field's number serves as an offset from tvMinute, which holds because the header's
  // static_asserts tie those rows to the order of the fields.
  return this->*kTaskValueInfo[tvMinute + static_cast<std::size_t>(field)].member;
}

const std::string& TTaskTexts::Field(ScheduleField field) const {
  // The cast is harmless because the other overload only picks a member and changes nothing.
  return const_cast<TTaskTexts&>(*this).Field(field);
}

const char* TaskValueElement(TTaskValue value) { return InfoOf(value).element; }

std::optional<TTaskValue> TaskValueOfElement(std::string_view element, std::string_view formatVersion) {
  for (const TaskValueInfo& info : kTaskValueInfo) {
    if (element != info.element) continue;
    // Where the version does not name tasks by a child, a "name" element is treated like an
    // unknown one.
    if (info.value == tvName && !NamesTaskByChild(formatVersion)) return std::nullopt;
    return info.value;
  }
  return std::nullopt;
}

const char* TaskValueDefault(TTaskValue value) { return InfoOf(value).defaultText; }

bool IsScheduleField(TTaskValue value) { return InfoOf(value).field.has_value(); }

std::string& TaskValueText(TTaskTexts& texts, TTaskValue value) { return texts.*InfoOf(value).member; }

const std::string& TaskValueText(const TTaskTexts& texts, TTaskValue value) {
  return texts.*InfoOf(value).member;
}

TTaskTexts DefaultTaskTexts() {
  TTaskTexts texts;
  // Appended: GCC 12 takes an assignment of the literal here for an overlap.
  for (const TaskValueInfo& info : kTaskValueInfo) (texts.*info.member).append(info.defaultText);
  return texts;
}

std::optional<std::size_t> NamedChoice(const TaskValueInfo& info, std::string_view text) {
  const std::string word = AsciiUpperCase(Trim(text));
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (word == AsciiUpperCase(info.choices[i].word)) return i;
  }
  return std::nullopt;
}

std::size_t ChoiceOf(const TaskValueInfo& info, std::string_view text) { return NamedChoice(info, text).value_or(0); }

bool SwitchedOn(const TaskValueInfo& info, std::string_view text) {
  // Compares the word and not the index, as "1" comes first for enabled but second for catchUp: an
  // empty text is on for the one and off for the other. The row must have choices.
  return std::string_view(info.choices[ChoiceOf(info, text)].word) == "1";
}

std::optional<std::string> MisreadChoice(const TaskValueInfo& info, std::string_view text) {
  // A blank text also reads as the first choice, but as a value left out it earns no note.
  if (Trim(text).empty() || NamedChoice(info, text)) return std::nullopt;
  // show "big" is read as "normal" (not normal, minimized or hidden)
  std::string named;
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (i > 0) named += i + 1 == info.choices.size() ? " or " : ", ";
    named += info.choices[i].word;
  }
  return std::string(info.element) + " \"" + std::string(text) + "\" is read as \"" + info.choices[0].word +
         "\" (not " + named + ")";
}

bool SwitchIsOn(std::string_view text) { return Trim(text) == "1"; }

std::vector<std::string> MisreadValues(const TTaskTexts& texts) {
  std::vector<std::string> notes;
  for (const TaskValueInfo& info : kTaskValueInfo) {
    if (!info.misread) continue;
    if (auto note = info.misread(info, texts.*info.member)) notes.push_back(std::move(*note));
  }
  return notes;
}

}  // namespace zarn
