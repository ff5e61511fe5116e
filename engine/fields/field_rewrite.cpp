/*
 * Translates cron shorthand, which the field parser does not support, into plain numbers, ranges
 * and lists. CronValues reads a text through CronPiece into value bits, and PlainFieldText writes
 * such bits back as text. ShorthandFields joins the two: for each field that ClassifyField marks
 * as shorthand it lists the texts to write, or none when there is no exact equivalent.
 * WithRewrites then applies that list to a copy of the texts. The texts and slots given to
 * ShorthandFields must belong together, since a day-of-week 7 is judged by whether Sunday is set.
 */
#include "engine/fields/field_rewrite.h"

#include <algorithm>
#include <array>

#include "engine/fields/field_reading.h"
#include "engine/format.h"
#include "engine/task_values.h"
#include "engine/text_utils.h"

namespace zarn {
namespace {

// Upper case, as Name converts the word before comparing. The position gives the value: months
// count from 1, so Name adds 1, while SUN at position 0 is already cron's 0.
constexpr std::array<const char*, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<const char*, 7> kWeekdayNames = {"SUN", "MON", "TUE", "WED",
                                                      "THU", "FRI", "SAT"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Cron's bounds: a day of week may be written 7 for Sunday.
int CronHigh(ScheduleField field) {
  return field == ScheduleField::sfDayOfWeek ? 7 : InfoOf(field).high;
}

// Reads cron's grammar from a piece of text, one rule per function.
class CronPiece {
 public:
  CronPiece(std::string_view piece, ScheduleField field)
      : FText(piece), FField(field), FLow(InfoOf(field).low), FHigh(CronHigh(field)) {}

  // piece := ( "*" | value [ "-" value ] ) [ "/" step ], all of it.
  std::optional<std::uint64_t> Values() {
    int first = FLow, last = FHigh, step = 1;
    if (Take('*')) {
    } else {
      const std::optional<int> start = Value();
      if (!start) return std::nullopt;
      first = last = *start;
      if (AtEnd()) return Bits(first, last, 1);
      if (!Take('-')) return std::nullopt;  // a lone value takes no step
      const std::optional<int> end = Value();
      // A range that runs backward, such as "FRI-MON" (5 to 1), is refused rather than wrapped
      // around the week.
      if (!end || *end < first) return std::nullopt;
      last = *end;
    }
    if (Take('/')) {
      const std::optional<int> by = Digits();
      // A step of 0 would keep the loop in Bits from ending.
      if (!by || *by < 1 || *by > FHigh) return std::nullopt;
      step = *by;
    }
    // Leftover text voids the piece, so "1-5#2" is not taken for "1-5".
    if (!AtEnd()) return std::nullopt;
    return Bits(first, last, step);
  }

 private:
  std::string_view FText;
  ScheduleField FField;
  int FLow;
  int FHigh;
  // The rules move this forward and none sets it back, so Values works once per object.
  std::size_t FAt = 0;

  bool AtEnd() const { return FAt == FText.size(); }
  bool Take(char c) {
    if (AtEnd() || FText[FAt] != c) return false;
    ++FAt;
    return true;
  }

  // digits, kept small enough to stay outside any field without overflow.
  std::optional<int> Digits() {
    const std::size_t start = FAt;
    int value = 0;
    while (!AtEnd() && IsDigit(FText[FAt])) {
      value = std::min(value * 10 + (FText[FAt] - '0'), 1000);
      ++FAt;
    }
    if (FAt == start) return std::nullopt;
    return value;
  }

  // value := digits | name, inside the field's bounds.
  std::optional<int> Value() {
    std::optional<int> value;
    if (!AtEnd() && IsLetter(FText[FAt])) {
      value = Name();
    } else {
      value = Digits();
    }
    // Out-of-range values are refused, not dropped: day of month 0 or minute 60 leaves the whole
    // text without a translation.
    if (!value || *value < FLow || *value > FHigh) return std::nullopt;
    return value;
  }

  // A month's or a weekday's first three letters, as a whole word.
  std::optional<int> Name() {
    const std::size_t start = FAt;
    while (!AtEnd() && IsLetter(FText[FAt])) ++FAt;
    // The whole run of letters is taken, so "MONDAY" matches nothing instead of passing as "MON".
    const std::string word = AsciiUpperCase(FText.substr(start, FAt - start));
    if (FField == ScheduleField::sfMonth) {
      for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        if (word == kMonthNames[i]) return static_cast<int>(i) + 1;
      }
    } else if (FField == ScheduleField::sfDayOfWeek) {
      for (std::size_t i = 0; i < kWeekdayNames.size(); ++i) {
        if (word == kWeekdayNames[i]) return static_cast<int>(i);
      }
    }
    return std::nullopt;
  }

  std::uint64_t Bits(int first, int last, int step) const {
    std::uint64_t bits = 0;
    // "1-10/3" sets 1, 4, 7 and 10. Value keeps last at 59 or less, so the shift stays within 64
    // bits.
    for (int value = first; value <= last; value += step) bits |= std::uint64_t{1} << value;
    return bits;
  }
};

// Cron's "@" words that stand for a whole schedule, as the five fields
// minute, hour, day of month, month and day of week.
struct AtWord {
  const char* word;
  // AtWordWrites indexes this by ScheduleField, so the order must be that of the enum.
  std::array<const char*, 5> fields;
};
constexpr std::array<AtWord, 7> kAtWords = {{
    {"@yearly", {"0", "0", "1", "1", "*"}},
    {"@annually", {"0", "0", "1", "1", "*"}},
    {"@monthly", {"0", "0", "1", "*", "*"}},
    {"@weekly", {"0", "0", "*", "*", "0"}},
    {"@daily", {"0", "0", "*", "*", "*"}},
    {"@midnight", {"0", "0", "*", "*", "*"}},
    {"@hourly", {"0", "*", "*", "*", "*"}},
}};

// The fields an "@" word in the minute field writes; none unless the word
// is one of cron's and the other four fields are "*".
std::vector<FieldText> AtWordWrites(const TTaskTexts& texts) {
  for (const AtWord& at : kAtWords) {
    // The comparison is exact, so "@Daily" finds no entry.
    if (texts.minute != at.word) continue;
    std::vector<FieldText> writes;
    for (const FieldInfo& info : kScheduleFields) {
      const std::string& text = texts.Field(info.field);
      const char* wanted = at.fields[static_cast<std::size_t>(info.field)];
      if (info.field != ScheduleField::sfMinute && text != "*") return {};
      // Fields that already hold the wanted text are left out: "@hourly" writes just the minute,
      // "@daily" the minute and the hour.
      if (text != wanted) writes.push_back({info.field, wanted});
    }
    return writes;
  }
  return {};
}

// The causes that are cron's shorthand: a field with one of them is told
// even when nothing in the file's syntax says what cron means.
bool IsShorthand(FieldCause cause) {
  switch (cause) {
    case FieldCause::fcStep:
    case FieldCause::fcQuestionMark:
    case FieldCause::fcCalendarLetter:
    case FieldCause::fcName:
    case FieldCause::fcAtWord:
    case FieldCause::fcWildcardInList:
    case FieldCause::fcSundayAsSeven:
      return true;
    // The remaining causes, such as a backward range or a value out of bounds, are mistakes rather
    // than shorthand.
    default:
      return false;
  }
}

}  // namespace

std::optional<std::uint64_t> CronValues(std::string_view text, ScheduleField field) {
  if (text.empty()) return std::nullopt;
  std::uint64_t values = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::optional<std::uint64_t> bits = CronPiece(piece, field).Values();
    // One unreadable piece voids the whole text, since a translation of the rest would silently
    // lose values. An empty piece, as in "1,,2", does this too.
    if (!bits) return std::nullopt;
    values |= *bits;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Cron's second Sunday.
  if (field == ScheduleField::sfDayOfWeek && (values >> 7) != 0) values = (values | 1) & 0x7F;
  return values;
}

std::string PlainFieldText(std::uint64_t values, ScheduleField field) {
  const FieldInfo& info = InfoOf(field);
  values &= info.BoundMask();
  // A full field must become "*" and not "0-59": for minute and hour, FollowsTheClock looks for
  // the star.
  if (values == info.BoundMask()) return "*";
  std::string text;
  for (int value = info.low; value <= info.high; ++value) {
    if (((values >> value) & 1) == 0) continue;
    int last = value;
    while (last < info.high && ((values >> (last + 1)) & 1) != 0) ++last;
    const auto item = [&text](const std::string& piece) {
      if (!text.empty()) text += ',';
      text += piece;
    };
    // Runs of three or more become a range and a pair stays a list: 1, 2, 5, 6 and 7 give
    // "1,2,5-7".
    if (last - value >= 2) {
      item(Format("%d-%d", value, last));
    } else {
      for (int single = value; single <= last; ++single) item(Format("%d", single));
    }
    value = last;
  }
  return text;
}

std::optional<std::string> RewriteField(std::string_view text, ScheduleField field) {
  // An "@" word ends here, as CronPiece cannot read it; such a word may concern several fields,
  // which one text cannot express.
  const std::optional<std::uint64_t> cron = CronValues(text, field);
  if (!cron) return std::nullopt;
  TTaskTexts texts;
  texts.Field(field) = std::string(text);
  const ScheduleFields reading = ReadScheduleFields(texts);
  // Going through ShorthandFields means that a text which is plain already, such as "1-5", has no
  // shorthand cause and gets no rewrite.
  for (const FieldRewrite& rewrite : ShorthandFields(reading.texts, reading.slots)) {
    if (rewrite.field == field && !rewrite.writes.empty()) return rewrite.writes.front().text;
  }
  return std::nullopt;
}

std::vector<FieldRewrite> ShorthandFields(const TTaskTexts& texts, const ScheduleSlots& slots) {
  std::vector<FieldRewrite> rewrites;
  for (const FieldInfo& info : kScheduleFields) {
    const std::string& text = texts.Field(info.field);
    const std::optional<FieldCause> cause = ClassifyField(text, info.field, slots.Mask(info.field));
    if (!cause || !IsShorthand(*cause)) continue;
    FieldRewrite rewrite{info.field, text, *cause, {}};
    if (*cause == FieldCause::fcAtWord) {
      // An "@" word in another field is still listed, but with nothing to write.
      if (info.field == ScheduleField::sfMinute) rewrite.writes = AtWordWrites(texts);
    } else if (const std::optional<std::uint64_t> cron = CronValues(text, info.field)) {
      rewrite.writes.push_back({info.field, PlainFieldText(*cron, info.field)});
    }
    // Added even when writes is empty, so that the caller can still tell the field.
    rewrites.push_back(std::move(rewrite));
  }
  return rewrites;
}

TTaskTexts WithRewrites(const TTaskTexts& texts, const std::vector<FieldRewrite>& rewrites) {
  TTaskTexts written = texts;
  for (const FieldRewrite& rewrite : rewrites) {
    // A write may go to another field than the one told. Writes from one ShorthandFields list
    // never collide: an "@" word writes something only if the other four fields are "*", and those
    // have no rewrite.
    for (const FieldText& write : rewrite.writes) written.Field(write.field) = write.text;
  }
  return written;
}

bool AnyRewrite(const std::vector<FieldRewrite>& rewrites) {
  for (const FieldRewrite& rewrite : rewrites) {
    if (!rewrite.writes.empty()) return true;
  }
  return false;
}

const FieldRewrite* RewriteOf(const std::vector<FieldRewrite>& rewrites, ScheduleField field) {
  for (const FieldRewrite& rewrite : rewrites) {
    // The pointer leads into the caller's vector and holds until that vector changes or goes away.
    // Null means the field is not listed.
    if (rewrite.field == field) return &rewrite;
  }
  return nullptr;
}

std::string DescribeRewrite(const FieldRewrite& rewrite) {
  if (rewrite.writes.empty()) return ", no exact rewrite";
  // A single write to the told field needs no field name; an "@" word that writes several fields
  // has each one named below.
  if (rewrite.writes.size() == 1 && rewrite.writes.front().field == rewrite.field) {
    return " -> \"" + rewrite.writes.front().text + "\"";
  }
  std::string text = " ->";
  for (const FieldText& write : rewrite.writes) {
    // 3 is the length of " ->", so the first write gets no comma.
    if (text.size() > 3) text += ',';
    text += std::string(" ") + InfoOf(write.field).name + " \"" + write.text + "\"";
  }
  return text;
}

std::string DescribeWrite(const FieldText& write, const std::string& before) {
  return std::string(InfoOf(write.field).name) + " \"" + before + "\" -> \"" + write.text + "\"";
}

}  // namespace zarn
