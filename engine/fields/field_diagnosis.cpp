/*
 * Finds out why a field text sets no value, or sets other values than it seems to, and puts that
 * into English. ClassifyField splits a text at its commas, ClassifyPiece names a cause for each
 * piece, and the cause with the highest rank wins. NeverDueReasons applies this to fields with an
 * empty mask and MisreadFields to fields with a set one, so a field is told by one of them at
 * most. Texts and slots must come from the same reading, since nothing here parses the text again
 * to check the slots.
 */
#include "engine/fields/field_diagnosis.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/fields/field_parser.h"
#include "engine/fields/schedule_slots.h"
#include "engine/format.h"
#include "engine/task_values.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

bool HasLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::string_view SkipSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// A blank or control byte after the leading spaces the number rule skips.
bool HasBlank(std::string_view part) {
  const std::string_view rest = SkipSpaces(part);
  // The cast keeps bytes above 127, as in UTF-8 text, from turning negative where char is signed
  // and passing as blanks.
  return std::any_of(rest.begin(), rest.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// Cron's calendar letters: "L", "W", "LW", or a number before "L" or "W"
// ("15W", "5L").
bool IsCalendarLetter(std::string_view part) {
  const std::string rest = AsciiUpperCase(SkipSpaces(part));
  const size_t digits = rest.find_first_not_of("0123456789");
  // Covers an empty text and one of digits alone. It must come before the substr below, which
  // throws when given npos as its start.
  if (digits == std::string::npos) return false;
  const std::string_view letters = std::string_view(rest).substr(digits);
  return letters == "L" || letters == "W" || (digits == 0 && letters == "LW");
}

// The set values of low..high as a list of runs: "0", "1-5", "1-3,7".
std::string ValuesText(std::uint64_t mask, int low, int high) {
  std::string text;
  for (int value = low; value <= high; ++value) {
    if (((mask >> value) & 1) == 0) continue;
    // Extends the run while the next value is set. The test against high comes first, so the shift
    // never goes past the field.
    int last = value;
    while (last < high && ((mask >> (last + 1)) & 1) != 0) ++last;
    if (!text.empty()) text += ',';
    text += last == value ? Format("%d", value) : Format("%d-%d", value, last);
    // The loop goes on after the run. With 1, 2, 3 and 7 set, the first run ends at 3, the next
    // starts at 7, and the text is "1-3,7".
    value = last;
  }
  return text;
}

// A value outside the field: in the day of week, 7 is cron's second Sunday.
FieldCause OutsideCause(ScheduleField field, const ValueRange& range, const FieldInfo& info) {
  // "7" and "6-7" end exactly at 7 and count as Sunday; "8" or "6-9" is plainly out of range.
  const bool sevenOnly = range.first >= info.low && range.last == 7;
  return field == ScheduleField::sfDayOfWeek && sevenOnly ? FieldCause::fcSundayAsSeven
                                                         : FieldCause::fcOutOfRange;
}

// piece := "*" alone | number | number "-" number, low <= values <= high.
// Anything else is the cause it is read otherwise for; an empty piece sets
// nothing and is harmless.
std::optional<FieldCause> ClassifyPiece(std::string_view piece, ScheduleField field) {
  if (piece.empty()) return std::nullopt;
  if (piece.find('/') != std::string_view::npos) return FieldCause::fcStep;
  if (piece.find('?') != std::string_view::npos) return FieldCause::fcQuestionMark;
  if (piece.find('#') != std::string_view::npos) return FieldCause::fcCalendarLetter;
  // ClassifyField returns early for a text that is "*" alone, so a star found here stands in a
  // list.
  if (SkipSpaces(piece) == "*") return FieldCause::fcWildcardInList;
  if (SkipSpaces(piece).starts_with('@')) return FieldCause::fcAtWord;

  // The item, or the start, end and what follows a second "-" of a range.
  std::string_view parts[3];
  size_t partCount = 0;
  for (size_t from = 0; partCount < 3;) {
    // Once two parts are taken the search stops and the third takes all the rest: "1-2-3-4" gives
    // "1", "2" and "3-4".
    const size_t dash = partCount < 2 ? piece.find('-', from) : std::string_view::npos;
    parts[partCount++] = piece.substr(from, dash == std::string_view::npos ? dash : dash - from);
    if (dash == std::string_view::npos) break;
    from = dash + 1;
  }
  for (size_t i = 0; i < partCount; ++i) {
    // A part that ParseNumber accepts is never told as a name, whatever letters it holds.
    if (!ParseNumber(parts[i]) && HasLetter(parts[i])) {
      return IsCalendarLetter(parts[i]) ? FieldCause::fcCalendarLetter : FieldCause::fcName;
    }
  }

  const FieldInfo& info = InfoOf(field);
  const ValueRange range = ExpandRange(piece);
  if (partCount == 1) {
    if (!ParseNumber(piece)) return HasBlank(piece) ? FieldCause::fcBlank : FieldCause::fcOtherSyntax;
  } else {
    // ExpandRange reads a missing end as 0, so "5-" runs from 5 to 0 and is told as backward. This
    // test also comes before the one for a third part: "5-1-3" is backward too.
    if (range.empty()) return FieldCause::fcBackwardRange;
    // The parser ignores what follows the second dash, so "1-3-5" sets 1 to 3 and has to be told.
    if (partCount == 3) return FieldCause::fcOtherSyntax;
    for (size_t i = 0; i < 2; ++i) {
      if (!ParseNumber(parts[i])) {
        return HasBlank(parts[i]) ? FieldCause::fcBlank : FieldCause::fcOtherSyntax;
      }
    }
  }
  // By now each end is a number that was really written, not a default. A range that is partly
  // outside counts as well: "50-70" as a minute sets 50 to 59.
  if (range.first < info.low || range.last > info.high) return OutsideCause(field, range, info);
  return std::nullopt;
}

std::string CauseText(FieldCause cause, const FieldInfo& info) {
  // This cause's text is a format that takes the bounds; for minutes it gives "outside 0-59".
  if (cause == FieldCause::fcOutOfRange) return Format(InfoOf(cause).english, info.low, info.high);
  return InfoOf(cause).english;
}

// Whether some set day exists in some set month (29 February in leap years).
bool SomeDateOccurs(const ScheduleSlots& slots) {
  for (int month = 1; month <= 12; ++month) {
    if (((slots.months >> month) & 1) == 0) continue;
    // February counts as 29 days so that leap days are found. The other months have the same
    // length in every year, so any year serves for them.
    const int longest = month == 2 ? 29 : DaysInMonth(2001, month);
    // Sets bits 1 to longest. The 64-bit 2 matters for 31 days: shifted by 31 it is 2 to the 32nd,
    // which would not fit in 32 bits.
    const std::uint32_t daysOfMonth = static_cast<std::uint32_t>((2ull << longest) - 2);
    if ((slots.days & daysOfMonth) != 0) return true;
  }
  return false;
}

}  // namespace

std::optional<FieldCause> ClassifyField(std::string_view text, ScheduleField field,
                                        std::uint64_t slots) {
  if (text.empty()) return FieldCause::fcEmptyText;
  if (text == "*") return std::nullopt;
  // Bit 0 means Sunday in the day of week alone; for minutes it is minute 0, hence the field test
  // below.
  const bool sundaySet = (slots & 1) != 0;
  std::optional<FieldCause> cause;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::optional<FieldCause> pieceCause = ClassifyPiece(piece, field);
    // In "0,7" the 0 sets Sunday already, so the 7 changes nothing. In "6,7" Sunday stays unset
    // and the cause is kept.
    if (pieceCause == FieldCause::fcSundayAsSeven && field == ScheduleField::sfDayOfWeek &&
        sundaySet) {
      pieceCause.reset();
    }
    // "60,MON" first gives out of range, rank 3, then a name, rank 6, and the name is told. With
    // equal ranks the earlier piece stays.
    if (pieceCause && (!cause || InfoOf(*pieceCause).rank > InfoOf(*cause).rank)) cause = pieceCause;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return cause;
}

std::vector<NeverReason> NeverDueReasons(const TTaskTexts& texts, const ScheduleSlots& slots) {
  std::vector<NeverReason> reasons;
  for (const FieldInfo& info : kScheduleFields) {
    if (slots.Mask(info.field) != 0) continue;
    const std::string& text = texts.Field(info.field);
    // The fallback serves a text such as ",": its pieces are empty, which is no cause by itself,
    // yet they set nothing.
    reasons.push_back(EmptyField{
        info.field, text, ClassifyField(text, info.field, 0).value_or(FieldCause::fcOtherSyntax)});
  }
  // An empty day or month field is already in the list, and without the first two tests it would
  // bring a second, misleading reason.
  if (slots.days != 0 && slots.months != 0 && !SomeDateOccurs(slots)) {
    reasons.push_back(
        DateNeverOccurs{texts.dayOfMonth, texts.month, std::popcount(slots.months) > 1});
  }
  return reasons;
}

std::vector<MisreadField> MisreadFields(const TTaskTexts& texts, const ScheduleSlots& slots) {
  std::vector<MisreadField> misread;
  for (const FieldInfo& info : kScheduleFields) {
    const std::uint64_t mask = slots.Mask(info.field);
    if (mask == 0) continue;
    const std::string& text = texts.Field(info.field);
    const std::optional<FieldCause> cause = ClassifyField(text, info.field, mask);
    if (!cause) continue;
    misread.push_back({info.field, text, ValuesText(mask, info.low, info.high), *cause});
  }
  return misread;
}

std::string DescribeMisread(const MisreadField& misread) {
  const FieldInfo& info = InfoOf(misread.field);
  return std::string(info.name) + " \"" + misread.text + "\" is read as \"" + misread.readAs +
         "\" (" + CauseText(misread.cause, info) + ")";
}

std::string DescribeReason(const NeverReason& reason) {
  if (const auto* empty = std::get_if<EmptyField>(&reason)) {
    const FieldInfo& info = InfoOf(empty->field);
    return std::string(info.name) + " \"" + empty->text + "\" sets no " + info.name + " (" +
           CauseText(empty->cause, info) + ")";
  }
  // NeverReason has two alternatives, so this must be the date. A third one needs its own branch
  // above, or std::get throws.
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
