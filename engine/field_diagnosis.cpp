#include "engine/field_diagnosis.h"

#include <algorithm>
#include <bit>

#include "engine/cron_task.h"
#include "engine/field_parser.h"
#include "engine/format.h"
#include "engine/next_run.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

struct FieldInfo {
  const char* name;
  int low;
  int high;
};

FieldInfo InfoOf(ScheduleField field) {
  switch (field) {
    case ScheduleField::kMinute:
      return {"minute", 0, 59};
    case ScheduleField::kHour:
      return {"hour", 0, 23};
    case ScheduleField::kDayOfMonth:
      return {"day of month", 1, 31};
    case ScheduleField::kMonth:
      return {"month", 1, 12};
    case ScheduleField::kDayOfWeek:
      return {"day of week", 0, 6};
  }
  return {"?", 0, -1};
}

bool HasLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A part of a piece that the number rule does not read and that has letters
// in it: someone wrote a name.
bool IsName(std::string_view part) { return !ParseNumber(part) && HasLetter(part); }

// Whether a piece, or the start or end of a range, is a name.
bool PieceHasName(std::string_view piece) {
  const size_t dash = piece.find('-');
  if (dash == std::string_view::npos) return IsName(piece);
  std::string_view end = piece.substr(dash + 1);
  end = end.substr(0, end.find('-'));
  return IsName(piece.substr(0, dash)) || IsName(end);
}

bool FieldHasName(std::string_view text) {
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (PieceHasName(text.substr(start, comma == std::string_view::npos ? comma : comma - start))) {
      return true;
    }
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

// The set values of low..high as a list of runs: "0", "1-5", "1-3,7".
std::string ValuesText(std::uint64_t mask, int low, int high) {
  std::string text;
  for (int value = low; value <= high; ++value) {
    if (((mask >> value) & 1) == 0) continue;
    int last = value;
    while (last < high && ((mask >> (last + 1)) & 1) != 0) ++last;
    if (!text.empty()) text += ',';
    text += last == value ? Format("%d", value) : Format("%d-%d", value, last);
    value = last;
  }
  return text;
}

// Why one comma-list piece sets no slot of low..high.
EmptyFieldCause ClassifyPiece(std::string_view piece, int low, int high) {
  if (piece.find('/') != std::string_view::npos) return EmptyFieldCause::kStep;
  if (PieceHasName(piece)) return EmptyFieldCause::kName;
  if (piece.find('-') == std::string_view::npos && !ParseNumber(piece)) {
    return EmptyFieldCause::kOtherSyntax;
  }
  const ValueRange range = ExpandRange(piece);
  if (range.empty()) return EmptyFieldCause::kBackwardRange;
  if (range.last < low || range.first > high) return EmptyFieldCause::kOutOfRange;
  return EmptyFieldCause::kOtherSyntax;
}

// The most telling of the causes of several pieces.
int Rank(EmptyFieldCause cause) {
  switch (cause) {
    case EmptyFieldCause::kEmptyText:
      return 5;
    case EmptyFieldCause::kStep:
      return 4;
    case EmptyFieldCause::kName:
      return 3;
    case EmptyFieldCause::kOutOfRange:
      return 2;
    case EmptyFieldCause::kBackwardRange:
      return 1;
    case EmptyFieldCause::kOtherSyntax:
      return 0;
  }
  return 0;
}

std::string CauseText(EmptyFieldCause cause, const FieldInfo& info) {
  switch (cause) {
    case EmptyFieldCause::kEmptyText:
      return "the text is empty";
    case EmptyFieldCause::kStep:
      return "steps are not supported";
    case EmptyFieldCause::kName:
      return "names are not supported";
    case EmptyFieldCause::kOutOfRange:
      return Format("outside %d-%d", info.low, info.high);
    case EmptyFieldCause::kBackwardRange:
      return "a range must run from low to high";
    case EmptyFieldCause::kOtherSyntax:
      return "only *, numbers, ranges and comma lists are supported";
  }
  return "";
}

// Whether some set day exists in some set month (29 February in leap years).
bool SomeDateOccurs(const ScheduleSlots& slots) {
  for (int month = 1; month <= 12; ++month) {
    if (((slots.months >> month) & 1) == 0) continue;
    const int longest = month == 2 ? 29 : DaysInMonth(2001, month);
    const std::uint32_t daysOfMonth = static_cast<std::uint32_t>((2ull << longest) - 2);
    if ((slots.days & daysOfMonth) != 0) return true;
  }
  return false;
}

}  // namespace

EmptyFieldCause ClassifyEmptyField(std::string_view text, int low, int high) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return EmptyFieldCause::kEmptyText;
  EmptyFieldCause cause = EmptyFieldCause::kOtherSyntax;
  const std::string_view all(trimmed);
  size_t start = 0;
  for (;;) {
    const size_t comma = all.find(',', start);
    const std::string_view piece =
        all.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const EmptyFieldCause pieceCause = ClassifyPiece(piece, low, high);
    if (Rank(pieceCause) > Rank(cause)) cause = pieceCause;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return cause;
}

std::vector<NeverReason> NeverDueReasons(const TCronTask& task) {
  const ScheduleSlots slots = ScheduleSlots::Of(task);
  std::vector<NeverReason> reasons;
  const struct {
    ScheduleField field;
    bool empty;
    const std::string& text;
  } fields[] = {
      {ScheduleField::kMinute, slots.minutes == 0, task.Minute()},
      {ScheduleField::kHour, slots.hours == 0, task.Hour()},
      {ScheduleField::kDayOfMonth, slots.days == 0, task.DayOfMonth()},
      {ScheduleField::kMonth, slots.months == 0, task.Month()},
      {ScheduleField::kDayOfWeek, slots.weekdays == 0, task.DayOfWeek()},
  };
  for (const auto& f : fields) {
    if (!f.empty) continue;
    const FieldInfo info = InfoOf(f.field);
    reasons.push_back(EmptyField{f.field, f.text, ClassifyEmptyField(f.text, info.low, info.high)});
  }
  if (slots.days != 0 && slots.months != 0 && !SomeDateOccurs(slots)) {
    reasons.push_back(
        DateNeverOccurs{task.DayOfMonth(), task.Month(), std::popcount(slots.months) > 1});
  }
  return reasons;
}

std::vector<MisreadField> MisreadFields(const TCronTask& task) {
  const ScheduleSlots slots = ScheduleSlots::Of(task);
  const struct {
    ScheduleField field;
    std::uint64_t mask;
    const std::string& text;
  } fields[] = {
      {ScheduleField::kMinute, slots.minutes, task.Minute()},
      {ScheduleField::kHour, slots.hours, task.Hour()},
      {ScheduleField::kDayOfMonth, slots.days, task.DayOfMonth()},
      {ScheduleField::kMonth, slots.months, task.Month()},
      {ScheduleField::kDayOfWeek, slots.weekdays, task.DayOfWeek()},
  };
  std::vector<MisreadField> misread;
  for (const auto& f : fields) {
    if (f.mask == 0 || !FieldHasName(f.text)) continue;
    const FieldInfo info = InfoOf(f.field);
    misread.push_back({f.field, f.text, ValuesText(f.mask, info.low, info.high)});
  }
  return misread;
}

std::string DescribeMisread(const MisreadField& misread) {
  return std::string(InfoOf(misread.field).name) + " \"" + misread.text + "\" is read as \"" +
         misread.readAs + "\" (names are not supported)";
}

std::string DescribeReason(const NeverReason& reason) {
  if (const auto* empty = std::get_if<EmptyField>(&reason)) {
    const FieldInfo info = InfoOf(empty->field);
    return std::string(info.name) + " \"" + empty->text + "\" sets no " + info.name + " (" +
           CauseText(empty->cause, info) + ")";
  }
  const auto& date = std::get<DateNeverOccurs>(reason);
  return "day of month \"" + date.dayOfMonthText + "\" never occurs in " +
         (date.severalMonths ? "months" : "month") + " \"" + date.monthText + "\"";
}

std::string DescribeReasons(const std::vector<NeverReason>& reasons) {
  std::string text;
  for (const NeverReason& reason : reasons) {
    if (!text.empty()) text += "; ";
    text += DescribeReason(reason);
  }
  return text;
}

}  // namespace zarn
