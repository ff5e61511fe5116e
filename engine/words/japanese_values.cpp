/*
 * Turns a field's bit mask into Japanese text. The mask is scanned upward within the field's
 * bounds, each run of set bits becomes one or more items, and the items are joined into a single
 * text. The number and clock helpers serve the same wording and keep no state.
 */
#include "engine/words/japanese_values.h"

#include "engine/fields/field_reading.h"

namespace zarn {
namespace {

constexpr const char16_t* kWeekdayNames[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                             u"木曜日", u"金曜日", u"土曜日"};

// The unit after a number of the field: its name, but for the day of week,
// whose values are names themselves.
const char16_t* UnitOf(ScheduleField field) {
  return field == ScheduleField::sfDayOfWeek ? u"" : InfoOf(field).japaneseName;
}

std::u16string ValueText(int value, ScheduleField field) {
  if (field != ScheduleField::sfDayOfWeek) return NumberText(value) + UnitOf(field);
  // A weekday outside 0 to 6 gives "?" instead of reading past the table.
  return value >= 0 && value <= 6 ? kWeekdayNames[value] : u"?";
}

// The unit once, after the range's end: "0～5分"; names in full: "月曜日～金曜日".
std::u16string RangeText(int first, int last, ScheduleField field) {
  if (field == ScheduleField::sfDayOfWeek) {
    return ValueText(first, field) + u"～" + ValueText(last, field);
  }
  return NumberText(first) + u"～" + NumberText(last) + UnitOf(field);
}

}  // namespace

// Days 1, 2, 4, 5 and 6 give "1日、2日、4～6日": the run 1 to 2 is too short for a range. Bits outside
// the bounds are passed over, and an empty mask gives an empty text. Runs do not wrap round the
// week, so bits 0, 5 and 6 give "日曜日、金曜日、土曜日".
std::u16string ValuesInJapanese(std::uint64_t mask, ScheduleField field) {
  const FieldInfo& bounds = InfoOf(field);
  std::vector<std::u16string> items;
  for (int value = bounds.low; value <= bounds.high; ++value) {
    if (((mask >> value) & 1) == 0) continue;
    int last = value;
    while (last < bounds.high && ((mask >> (last + 1)) & 1) != 0) ++last;
    if (last - value >= 2) {
      items.push_back(RangeText(value, last, field));
    } else {
      for (int single = value; single <= last; ++single) items.push_back(ValueText(single, field));
    }
    // The loop's own step then goes to the value after the run, which is either clear or above the
    // bounds.
    value = last;
  }
  return JoinInJapanese(items);
}

std::u16string JoinInJapanese(const std::vector<std::u16string>& items) {
  std::u16string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += items.size() == 2 ? u"と" : u"、";
    text += items[i];
  }
  return text;
}

std::u16string ClockTimeText(int hour, int minute) {
  return NumberText(hour) + (minute < 10 ? u":0" : u":") + NumberText(minute);
}

std::u16string NumberText(int value) {
  const std::string digits = std::to_string(value);
  // Digits and the minus sign are ASCII, so each char widens to the same UTF-16 character.
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace zarn
